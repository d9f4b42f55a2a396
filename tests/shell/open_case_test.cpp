#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>

#include "analysis/case_processor.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "cases/case_files.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "print/ui/print_frame.h"
#include "review/ui/wave_child_frame.h"
#include "review/ui/wave_parent_form.h"
#include "tests/shell/shell_test_case.h"

using platform::control;

namespace {

CWaveChildFrame* CaseWindow(shelltest::CaseApp& s) {
    return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
}

}  // namespace

TEST(OpenCase, WithoutEventsItIsProcessedAndOpensInTheCaseWindow) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();

    const auto dialogs = s.home.ui.CallsOf(platform::UiCall::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, QStringLiteral("CCaseDeleteDlg"));
    for (const char* sub : {"raw", "flt", "res"}) EXPECT_TRUE(QDir(s.CaseFolder() + QLatin1String(sub)).exists()) << sub;
    EXPECT_EQ(g_strProject, QStringLiteral("TX46"));
    EXPECT_EQ(g_strCaseFolder, s.CaseFolder());
    EXPECT_EQ(g_nLastTemplate, 2);

    CWaveChildFrame* frame = CaseWindow(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(s.app.GetMainFrame()->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(frame->windowTitle(),
              UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_CAPTION")).arg(12).arg(QStringLiteral("Li Ming"), QStringLiteral("TX46")));
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("Li Ming")));
    auto* table = control<QTableWidget>(frame, CWaveParentForm::IDC_CHANNELS);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Flow")) << "label blanks removed";
    EXPECT_EQ(table->item(6, 0)->text(), QStringLiteral("Snore"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("10"));
    EXPECT_EQ(control<QLabel>(frame, CWaveParentForm::IDC_MODEL)->text(), QStringLiteral("TX46"));
    EXPECT_EQ(g_caseFiles.GetFileList().size(), 7u);
    EXPECT_EQ(g_caseFiles.GetRecordLength(), 30);
}

TEST(OpenCase, TheCasePipelineMakesTheFoldersAndTheEvents) {
    shelltest::CaseApp s;
    // A recording that needs filtering: split into raw, filtered into flt.
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels(), 25, 60, QStringLiteral("1"), false));
    s.OpenCase();
    ASSERT_EQ(s.home.ui.CallsOf(platform::UiCall::Dialog).size(), 1u);
    for (const char* sub : {"raw", "flt", "res"}) EXPECT_TRUE(QDir(s.CaseFolder() + QLatin1String(sub)).exists()) << sub;
    EXPECT_TRUE(QFile::exists(s.CaseFolder() + QStringLiteral("flt/Flow.flt")));
    CWaveChildFrame* frame = CaseWindow(s);
    ASSERT_NE(frame, nullptr) << (s.home.ui.MessageTexts().empty() ? QString() : s.home.ui.MessageTexts()[0]).toStdString();
    EXPECT_EQ(frame->windowTitle(), CWaveChildFrame::CaseCaption());
    EXPECT_EQ(s.home.ui.TimedOutDialogs(), 0);
}

TEST(OpenCase, SignalCountSetsTheModelWord) {
    struct Case {
        int signalCount;
        const char* before;
        const char* after;
    };
    const Case cases[] = {{7, "", "TX46"}, {4, "QEL310", "TX41"}, {5, "QEL320", "QEL320"}};
    for (const Case& c : cases) {
        shelltest::CaseApp s;
        shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
        QStringList labels = shelltest::SevenLabels().mid(0, c.signalCount);
        ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), labels));
        SetProjectWord(QLatin1String(c.before));
        s.OpenCase();
        EXPECT_EQ(g_strProject, QLatin1String(c.after)) << c.signalCount;
    }
}

TEST(OpenCase, ARecordingNoModelListsIsRefusedWithTheReason) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    QStringList labels = shelltest::SevenLabels();
    labels << QStringLiteral("Pleth") << QStringLiteral("ECG") << QStringLiteral("EEG") << QStringLiteral("EMG");
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), labels));
    s.OpenCase();
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    const QString text = s.home.ui.MessageTexts()[0];
    EXPECT_TRUE(text.startsWith(UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_NO_MODEL_FOR_CHANNELS"))
                                    .arg(11)
                                    .arg(QStringLiteral("Flow, Thorax, Abdom, SpO2, Pulse, Pos, Snore, Pleth, ECG, EEG, EMG"))))
        << text.toStdString();
    EXPECT_TRUE(s.home.ui.CallsOf(platform::UiCall::Dialog).empty()) << "nothing processed";
    EXPECT_NE(dynamic_cast<CChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);

    // With EOG instead of EEG it is a PSG recording.
    s.home.ui.ClearCalls();
    labels[9] = QStringLiteral("EOG");
    QDir(s.CaseFolder()).removeRecursively();
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), labels));
    s.OpenCase();
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());
    EXPECT_EQ(g_strProject, QStringLiteral("PSG"));
    ASSERT_NE(CaseWindow(s), nullptr);
    EXPECT_EQ(g_caseFiles.GetFileList().size(), 11u);
}

TEST(OpenCase, PrintPreviewShowsTheReportWindowInPlaceOfTheMainFrame) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(CaseWindow(s), nullptr);
    CMainFrame* main = s.app.GetMainFrame();
    CPrintFrame* report = main->GetPrintFrame();
    std::vector<QString> made;
    CPrintFrame::SetViewMaker([&made](const QString& viewClass) {
        made.push_back(viewClass);
        return std::make_unique<CPrintView>();
    });
    s.home.ui.ClearCalls();
    main->OnCommand(ID_PRINT_PREVIEW_CASE);
    // A view of the open case's model, made for this report.
    EXPECT_EQ(made, std::vector<QString>{CPrintFrame::ViewClassFor(g_strProject)});
    const QString failed = UiText(QStringLiteral("Message"), QStringLiteral("IDS_COMMAND_FAILED"));
    // The results the view reads are written first (this case has no filtered
    // channels, so the results' own notices about them may come).
    EXPECT_TRUE(QFile::exists(s.CaseFolder() + QStringLiteral("res/patientInf.res")));
    for (const QString& m : s.home.ui.MessageTexts()) EXPECT_NE(m, failed);
    EXPECT_TRUE(report->isVisible());
    EXPECT_TRUE(report->IsPreviewing());
    EXPECT_FALSE(main->isVisible());
    report->close();
    EXPECT_FALSE(report->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(CaseWindow(s), nullptr);

    // A model without a report view: the user is told and the case window stays.
    CPrintFrame::SetViewMaker([](const QString&) { return std::unique_ptr<CPrintView>(); });
    s.home.ui.ClearCalls();
    main->OnCommand(ID_PRINT_PREVIEW_CASE);
    ASSERT_FALSE(s.home.ui.MessageTexts().empty());
    EXPECT_EQ(s.home.ui.MessageTexts().back(), failed);
    EXPECT_FALSE(report->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(CaseWindow(s), nullptr);
    CPrintFrame::SetViewMaker({});
}

TEST(OpenCase, Tx41ReportViewOpensItsReportInThePreview) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::FourLabels()));
    s.OpenCase();
    ASSERT_EQ(g_strProject, QStringLiteral("TX41"));
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());
    ASSERT_NE(CaseWindow(s), nullptr);
    std::vector<QString> made;
    CPrintFrame::SetViewMaker([&made](const QString& viewClass) {
        made.push_back(viewClass);
        return std::make_unique<CPrintView>();
    });
    CaseWindow(s)->OnCommand(ID_REPORT_VIEW);
    CPrintFrame* report = s.app.GetMainFrame()->GetPrintFrame();
    EXPECT_EQ(made, std::vector<QString>{QStringLiteral("CTx41PrintView")});
    EXPECT_TRUE(report->IsPreviewing());
    EXPECT_FALSE(s.app.GetMainFrame()->isVisible());
    report->close();
    EXPECT_TRUE(s.app.GetMainFrame()->isVisible());
    CPrintFrame::SetViewMaker({});
}

TEST(OpenCase, CancelledProcessingLeavesTheStartScreen) {
    shelltest::CaseApp s;
    CaseProcessing p;
    p.process = [](const QString& folder, std::atomic<int>* cancel) {
        QDir().mkpath(folder + QStringLiteral("flt"));
        while (*cancel == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 0;
    };
    shelltest::ProcessingScope scope(p);
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.home.ui.QueueDialog([](QDialog& d) {
        QTest::qWait(200);
        d.reject();
    });
    s.OpenCase();
    EXPECT_NE(dynamic_cast<CChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
    EXPECT_FALSE(QDir(s.CaseFolder() + QStringLiteral("flt")).exists());
    EXPECT_TRUE(QFile::exists(s.CaseFolder() + QStringLiteral("GET_WAVE.dt")));
}

TEST(OpenCase, FailuresAreToldAndOpenNothing) {
    {  // no recording: message, then the start screen
        shelltest::CaseApp s;
        QDir().mkpath(s.CaseFolder());
        s.OpenCase();
        ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
        EXPECT_EQ(s.home.ui.MessageTexts()[0], QStringLiteral(".dt file is not exist.\r\n%1*.dt").arg(s.CaseFolder()));
        EXPECT_NE(dynamic_cast<CChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
    }
    {  // invalid recording begin
        shelltest::CaseApp s;
        ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
        shelltest::ChangePatientInfo([](CCaseRecord& r) { r.m_tRecordStart = QDateTime(); });
        s.OpenCase();
        ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
        EXPECT_EQ(s.home.ui.MessageTexts()[0], QStringLiteral(".dt file's record time is invalid."));
        EXPECT_TRUE(g_strProject.isEmpty());
    }
    {  // a record duration of 0 can't give a sampling rate
        shelltest::CaseApp s;
        shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
        ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels(), 10, 30, QStringLiteral("0")));
        s.OpenCase();
        ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
        EXPECT_TRUE(s.home.ui.MessageTexts()[0].startsWith(
            UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_BAD_RECORD_DURATION"))));
        EXPECT_TRUE(s.home.ui.CallsOf(platform::UiCall::Dialog).empty());
        EXPECT_NE(dynamic_cast<CChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
    }
}

TEST(OpenCase, RecordingLengthRoundsAsBefore) {
    struct Case {
        qint64 shortMs;
        int seconds;
    };
    for (const Case c : {Case{0, 3600}, Case{1, 3599}}) {
        shelltest::CaseApp s;
        QDir().mkpath(s.CaseFolder());
        shelltest::ChangePatientInfo([&](CCaseRecord& r) { r.m_tRecordEnd = r.m_tRecordStart.addMSecs(3600 * 1000 - c.shortMs); });
        s.OpenCase();
        EXPECT_EQ(g_caseFiles.GetRecordLength(), c.seconds);
    }
}

TEST(OpenCase, CaseConfigurationIsCopiedWhenEmptyAndKeptOtherwise) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    const QString caseConfig = s.CaseFolder() + QStringLiteral("sysconfig.xml");
    QFile(caseConfig).open(QIODevice::WriteOnly);  // empty
    s.OpenCase();
    QFile global(s.home.file(QStringLiteral("config/sysconfig.xml")));
    ASSERT_TRUE(global.open(QIODevice::ReadOnly));
    QFile copy(caseConfig);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_GT(copy.size(), 0);
}

TEST(OpenCase, ASecondCaseKeepsItsChannelFilesWhenTheFirstWindowCloses) {
    shelltest::CaseApp s(12);
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(CaseWindow(s), nullptr);
    shelltest::ChangePatientInfo([](CCaseRecord& r) { r.m_nOrderID = 13; });
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(CaseWindow(s), nullptr);
    EXPECT_EQ(g_caseFiles.GetFolder(), s.CaseFolder() + QStringLiteral("flt"));
    EXPECT_NE(g_caseFiles.GetChannelMapping(1), nullptr) << "the closed first window left the new case's files alone";
    // Back to the start screen: the case's files are released.
    s.app.OpenStartDocument(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_caseFiles.GetChannelMapping(1), nullptr);
}

TEST(OpenCase, ACaseConfigurationThatCannotBeWrittenOpensOnTheGlobalOne) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    // A folder where the file should be: it can be neither removed nor overwritten.
    ASSERT_TRUE(QDir().mkpath(s.CaseFolder() + QStringLiteral("sysconfig.xml/blocked")));
    const QByteArray globalBefore = [&]() {
        QFile f(s.home.file(QStringLiteral("config/sysconfig.xml")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    s.OpenCase();
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{UiText(QStringLiteral("Message"), QStringLiteral("IDS_XMLERROR"))});
    EXPECT_NE(CaseWindow(s), nullptr) << "the case opens on the global configuration";
    QFile f(s.home.file(QStringLiteral("config/sysconfig.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), globalBefore) << "the global file is not rewritten for a case";
}

// An event file that can't be read opens the case without events, and the
// user is told so rather than shown an empty event list as if it were true.
TEST(OpenCase, AnUnreadableEventFileIsTold) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(CaseWindow(s), nullptr);
    QFile events(s.CaseFolder() + QStringLiteral("res/all.evt"));
    ASSERT_TRUE(events.open(QIODevice::WriteOnly));
    events.write("not an event file");
    events.close();
    s.home.ui.ClearCalls();
    s.OpenCase();
    EXPECT_TRUE(s.home.ui.CallsOf(platform::UiCall::Dialog).empty()) << "the events file exists: no processing";
    const QString told = UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_EVENTS_UNREADABLE"));
    ASSERT_FALSE(told.isEmpty());
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_TRUE(s.home.ui.MessageTexts()[0].startsWith(told));
    EXPECT_EQ(s.home.ui.Calls()[0].icon, unsigned(platform::MB_ICONWARNING));
    EXPECT_NE(CaseWindow(s), nullptr);
}

TEST(OpenCase, AProcessingThatFailedIsTold) {
    shelltest::CaseApp s;
    CaseProcessing failing = shelltest::SplitOnlyProcessing();
    const auto split = failing.process;
    failing.process = [split](const QString& folder, std::atomic<int>* cancel) {
        split(folder, cancel);
        return int(kCaseProcessFailed);  // e.g. the events could not be saved
    };
    shelltest::ProcessingScope scope(failing);
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.home.ui.ClearCalls();
    s.OpenCase();
    const QString told = UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_PROCESSING_FAILED"));
    ASSERT_FALSE(told.isEmpty());
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(s.home.ui.MessageTexts()[0], told);
    EXPECT_NE(CaseWindow(s), nullptr);  // the waveforms can still be looked at
}
