#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>

#include "analysis/event_store.h"
#include "app/command_ids.h"
#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "shell/shell_services.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/ui/wave_child_frame.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

namespace {

QString Msg(const char* key) { return UiText(QStringLiteral("Message"), QLatin1String(key)); }

}  // namespace

TEST(QelPsgApp, HelpFileByLanguageAndModelWord) {
    struct Case {
        const char* language;
        const char* project;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"Chinese", "", "Chinese.chm", nullptr},      {"Chinese", "tx41", "Chinese.chm", nullptr},
        {"Chinese", "QEL310", "QEL310帮助.chm", nullptr}, {"Chinese", "qel320", nullptr, "调用320Chinese帮助文档"},
        {"English", "", "English.chm", nullptr},      {"English", "QEL310", "QEL310Help.chm", nullptr},
        {"English", "QEL320", nullptr, "调用320English帮助文档"},
    };
    for (const Case& c : cases) {
        const HelpChoice h = ChooseHelpFile(QString::fromUtf8(c.language), QLatin1String(c.project), false);
        EXPECT_EQ(h.file, c.file ? QString::fromUtf8(c.file) : QString()) << c.language << c.project;
        EXPECT_EQ(h.message, c.message ? QString::fromUtf8(c.message) : QString()) << c.language << c.project;
    }
    EXPECT_EQ(ChooseHelpFile(QStringLiteral("Chinese"), QString(), false).title, QStringLiteral("Quillet帮助"));
    EXPECT_EQ(ChooseHelpFile(QStringLiteral("English"), QStringLiteral("QEL320"), true).title, QStringLiteral("QEL320Help"));
}

TEST(QelPsgApp, HelpOpensWithTheDesktopAndAMissingFileIsTold) {
    shelltest::CaseApp s;
    s.home.ui.QueueShellResult(platform::kShellFileNotFound);
    s.app.OpenHelpFile();
    auto shell = s.home.ui.CallsOf(platform::UiCall::Shell);
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].text, s.home.path() + QStringLiteral("/Help/English.chm"));
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(s.home.ui.MessageTexts()[0], Msg("IDS_MESSAGE12"));

    s.home.ui.ClearCalls();
    SetProjectWord(QStringLiteral("QEL320"));
    s.app.OpenHelpFile();
    EXPECT_TRUE(s.home.ui.CallsOf(platform::UiCall::Shell).empty());
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{QStringLiteral("调用320English帮助文档")});
}

TEST(QelPsgApp, ImportChecksTheFileBeforeTheDialog) {
    shelltest::CaseApp s;
    QStringList offered;
    QStringList models;
    s.app.GetDialogs().importCase = [&](const QString& path, const QString& model, const CCaseRecord&) {
        offered << path;
        models << model;
    };
    const QString folder = s.home.path() + QStringLiteral("/card");
    // A sound DT file goes on whatever its signal count, as on the command line.
    ASSERT_TRUE(shelltest::WriteRecording(folder, shelltest::SevenLabels().mid(0, 5)));
    s.home.ui.QueuePath(folder + QStringLiteral("/GET_WAVE.dt"));
    s.app.OnImportCase();
    ASSERT_EQ(s.home.ui.CallsOf(platform::UiCall::OpenFile).size(), 1u);
    EXPECT_EQ(s.home.ui.CallsOf(platform::UiCall::OpenFile)[0].file.filter,
              QStringLiteral("Data Files (*.hd;*.bin;*.dt)|*.hd;*.bin;*.dt||"));
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());
    EXPECT_EQ(offered, QStringList{folder + QStringLiteral("/GET_WAVE.dt")});
    {  // an 11-channel PSG night likewise
        fixtures::Night draft;
        draft.plan.model = QStringLiteral("PSG");
        draft.plan.kind = fixtures::SourceKind::Dt;
        draft.plan.hours = 0.01;
        const QString dt = fixtures::WriteCard(fixtures::Generate(draft.plan), folder + QStringLiteral("/psg"));
        ASSERT_FALSE(dt.isEmpty());
        s.home.ui.QueuePath(dt);
        s.app.OnImportCase();
        EXPECT_TRUE(s.home.ui.MessageTexts().empty());
        EXPECT_EQ(offered.size(), 2);
        offered.removeLast();
    }

    // One that is no recording is told, with its path.
    s.home.ui.ClearCalls();
    const QString broken = folder + QStringLiteral("/BROKEN.DT");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300, 'x'));
    }
    s.home.ui.QueuePath(broken);
    s.app.OnImportCase();
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_TRUE(s.home.ui.MessageTexts()[0].startsWith(Msg("IDS_DATA_READERROR") + QStringLiteral("\r\n") + broken +
                                                       QStringLiteral("\r\n")));
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(s.home.ui.Calls().back().icon, unsigned(platform::MB_ICONINFORMATION));

    // An empty choice is told; a cancelled one is not.
    s.home.ui.ClearCalls();
    s.home.ui.QueuePath(QStringLiteral(""));
    s.app.OnImportCase();
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE57")});
    s.home.ui.ClearCalls();
    s.app.OnImportCase();
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());

    // A BIN file is imported as the model its content identifies, TX41 when
    // it identifies none; from the start screen that becomes the model word
    // once the card is accepted. A refused card changes nothing.
    s.app.OpenStartDocument(1);
    const QString bin = folder + QStringLiteral("/CARD.BIN");
    QFile(bin).open(QIODevice::WriteOnly);
    s.home.ui.QueuePath(bin);
    models.clear();
    s.app.OnImportCase();
    EXPECT_EQ(g_strProject, QString());
    EXPECT_TRUE(models.isEmpty());
    for (const char* model : {"QEL320", "TX41"}) {
        fixtures::Night draft;
        draft.plan.model = QLatin1String(model);
        draft.plan.hours = 0.01;
        const QString card = fixtures::WriteCard(fixtures::Generate(draft.plan), folder + QLatin1Char('/') + model);
        ASSERT_FALSE(card.isEmpty());
        s.home.ui.QueuePath(card);
        s.app.OnImportCase();
        EXPECT_EQ(g_strProject, QLatin1String(model));
        ASSERT_FALSE(models.isEmpty());
        EXPECT_EQ(models.back(), QLatin1String(model));
    }
}

TEST(QelPsgApp, CommandsNotBuiltSaySoBeforeAskingAnything) {
    shelltest::CaseApp s;
    s.app.GetDialogs() = CQelPsgApp::Dialogs();
    for (const int id : {int(ID_FILE_IMPORT_DATA), int(ID_SYS_CASEMANAGE), int(ID_INIT_SD), int(ID_DEVICE_SETTINGS)}) {
        s.home.ui.ClearCalls();
        s.app.GetMainFrame()->OnCommand(id);
        EXPECT_TRUE(s.home.ui.CallsOf(platform::UiCall::OpenFile).empty()) << id;
        EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_NOT_AVAILABLE")}) << id;
    }
}

TEST(QelPsgApp, GlobalSettingsTitleFollowsTheCaseId) {
    shelltest::CaseApp s;
    QStringList titles;
    s.app.GetDialogs().globalSettings = [&](const QString& title) {
        titles << title;
        return false;
    };
    shelltest::ChangePatientInfo([](CCaseRecord& r) { r.m_nOrderID = 0; });
    s.app.OnGlobalSettings();
    shelltest::ChangePatientInfo([](CCaseRecord& r) { r.m_nOrderID = 5; });
    s.app.OnGlobalSettings();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG")));
    EXPECT_EQ(titles[1], UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_CURRENT_SET")));
}

TEST(QelPsgApp, RecorderThatDoesNotWakeOpensNoDialog) {
    shelltest::CaseApp s;
    int opened = 0;
    s.app.GetDialogs().wakeRecorder = []() { return 1; };
    s.app.GetDialogs().initRecorder = [&]() { ++opened; };
    s.app.OnInitRecorder();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE56")});
    s.app.GetDialogs().wakeRecorder = []() { return 0; };
    s.app.OnInitRecorder();
    EXPECT_EQ(opened, 1);
}

// A processing that only notes how many events of the type it found.
static CaseProcessing CountingProcessing(int type, int* seen) {
    CaseProcessing p;
    p.process = [type, seen](const QString&, std::atomic<int>*) {
        *seen = g_eventStore.GetEventCount(type);
        return 1;  // done
    };
    return p;
}

TEST(MainFrame, ReprocessingAsksOnlyInModeZeroAndKeepsOwnEventsOnNo) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
    ASSERT_FALSE(g_eventStore.GetTypeRecords().empty());
    const int type = g_eventStore.GetTypeRecords().front().TypeID();
    auto fill = [&]() {
        g_eventStore.Clear(3);
        g_eventStore.AddAnalysisEvent(EventRecord{type, 1, 1000, 2000, 0});
        g_eventStore.AddEvent(EventRecord{type, 0, 5000, 6000, 0});
    };
    struct Case {
        long long mode;
        int answer;  // 0: no question expected
        int left;    // events left before the reprocessing
        bool processed;
    };
    const Case cases[] = {{2, 0, 1, true},
                          {0, platform::IDNO, 1, true},
                          {0, platform::IDYES, 0, true},
                          {0, platform::IDCANCEL, 2, false},
                          {1, 0, 2, true}};
    for (const Case& c : cases) {
        fill();
        s.home.ui.ClearCalls();
        if (c.answer) s.home.ui.QueueAnswer(c.answer);
        int seen = -1;
        shelltest::ProcessingScope inner(CountingProcessing(type, &seen));
        PostMainFrameMessage(WM_OPEN_CASE_IN_WAVE, 0, c.mode);
        QCoreApplication::sendPostedEvents(s.app.GetMainFrame());
        EXPECT_EQ(s.home.ui.MessageTexts().size(), c.answer ? 1u : 0u) << c.mode << ' ' << c.answer;
        if (c.answer) {
            EXPECT_EQ(s.home.ui.Calls()[0].caption, Msg("IDS_MESSAGE4"));
            EXPECT_EQ(s.home.ui.Calls()[0].buttons, unsigned(platform::MB_YESNOCANCEL));
        }
        EXPECT_EQ(s.home.ui.CallsOf(platform::UiCall::Dialog).size(), c.processed ? 1u : 0u);
        if (c.processed) {
            EXPECT_EQ(seen, c.left) << c.mode << ' ' << c.answer;
        } else {
            EXPECT_EQ(g_eventStore.GetEventCount(type), c.left);
        }
    }
    // The re-analyse command asks the same question.
    fill();
    s.home.ui.ClearCalls();
    s.home.ui.QueueAnswer(platform::IDNO);
    int seen = -1;
    shelltest::ProcessingScope inner(CountingProcessing(type, &seen));
    s.app.GetMainFrame()->OnCommand(ID_REANALYSE);
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{Msg("IDS_MESSAGE9")});
    // Enter keeps the user's own marks: No is the default answer.
    EXPECT_EQ(s.home.ui.Calls()[0].defaultButton, 1);
    EXPECT_EQ(seen, 1);
}

// Closing the program's window with unsaved event edits asks first: Cancel
// keeps the window and the edits, No closes without writing them, Yes writes.
TEST(MainFrame, ClosingTheWindowAsksAboutUnsavedEdits) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    CMainFrame* main = s.app.GetMainFrame();
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    main->show();
    const int type = g_eventStore.GetTypeRecords().front().TypeID();
    ASSERT_TRUE(g_eventStore.AddEvent(EventRecord{type, 0, 5000, 6000, 0}));
    ASSERT_TRUE(frame->HasUnsavedEdits());

    s.home.ui.ClearCalls();
    s.home.ui.QueueAnswer(platform::IDCANCEL);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_TRUE(frame->HasUnsavedEdits());

    s.home.ui.QueueAnswer(platform::IDYES);
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(frame->HasUnsavedEdits());
    EventStore stored;
    ASSERT_EQ(stored.Load(s.CaseFolder() + QStringLiteral("res/all.evt")), 1);
    const EventTypeRecord* written = stored.FindType(type);
    ASSERT_NE(written, nullptr);
    EXPECT_NE(std::find(written->events.begin(), written->events.end(), EventRecord{type, 0, 5000, 6000, 0}),
              written->events.end());

    // Nothing left to save: no second question.
    s.home.ui.ClearCalls();
    main->show();
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());
}

TEST(Languages, EveryShellKeyHasATextInBothLanguages) {
    const std::pair<const char*, const char*> keys[] = {
        {"Reg App", "loginpassword"}, {"Reg App", "passwordchange"}, {"Reg App", "logintips"},
        {"Reg App", "passworderror"}, {"Reg App", "passwordold"}, {"Reg App", "passwordnew"},
        {"Reg App", "passwordsuccess"}, {"Reg App", "passwordsavefailed"}, {"SELRPT", "OK"}, {"SELRPT", "Cancel"},
        {"Menu", "IDS_FILE"}, {"Menu", "IDS_VIEW"}, {"Menu", "IDS_SETTING"}, {"Menu", "IDS_HELP"},
        {"Menu", "IDS_START_MENU"}, {"Menu", "ID_GLOBAL_SET"}, {"Menu", "ID_SYS_CASEMANAGE"},
        {"Menu", "ID_FILE_IMPORT_DATA"}, {"Menu", "ID_INIT_SD"}, {"Menu", "ID_APP_HELP"},
        {"Menu", "ID_ANY_FILE_ARCHIVE"}, {"Menu", "IDS_REPORT_VIEW"}, {"Menu", "IDS_EVENTLIST_VIEW"},
        {"Menu", "ID_MENUITEM32848"}, {"Menu", "IDC_UNDO"}, {"Menu", "IDC_REDO"}, {"Menu", "IDS_UNDO"},
        {"Menu", "IDS_REDO"}, {"Menu", "ID_APP_EXIT"}, {"Menu", "ID_VIEW_TOOLBAR"}, {"Menu", "IDS_VIEW_TOOLBAR"},
        {"Message", "IDS_MESSAGE4"}, {"Message", "IDS_MESSAGE9"}, {"Message", "IDS_MESSAGE12"},
        {"Message", "IDS_MESSAGE34"}, {"Message", "IDS_MESSAGE56"}, {"Message", "IDS_MESSAGE57"},
        {"Message", "IDS_MESSAGE_68843"}, {"Message", "IDS_DATA_READERROR"}, {"Message", "IDS_XMLERROR"},
        {"Message", "IDS_NOT_AVAILABLE"}, {"Case Manage", "IDS_INIT_SD"}, {"Case Manage", "IDS_CASEMAGE_DIALOG"},
        {"Case Manage", "IDS_IMPORT_CASE"}, {"Case Manage", "IDS_IMPORT_CASEDATA"}, {"Case Manage", "IDS_STATIC_HEAD"},
        {"Case Manage", "IDS_STATIC_PATIENT_INFO"}, {"Case Manage", "IDS_IDCANCEL"}, {"Case Manage", "IDOK"},
        {"Confirmation", "IDS_ABOUT_TX41"}, {"Confirmation", "IDS_COPYRIGHT"},
        {"Global Setting", "IDS_GLOBAL_SETTING_DLG"}, {"Global Setting", "IDS_CURRENT_SET"},
        {"Global Setting", "IDS_FILTER_SET"}, {"Global Setting", "IDS_CONNECTION"},
        {"Case Window", "IDS_CAPTION"}, {"Case Window", "IDS_PATIENT_NAME"}, {"Case Window", "IDS_CASE_ID"},
        {"Case Window", "IDS_MODEL"}, {"Case Window", "IDS_CHANNEL"}, {"Case Window", "IDS_SAMPLE_RATE"},
        {"Case Window", "IDS_EVENT_TYPE"}, {"Case Window", "IDS_EVENT_COUNT"}, {"Case Window", "IDS_EDIT"},
        {"Case Window", "IDS_REANALYSE"}, {"Case Window", "IDS_REPORT_TEMPLATE"}, {"Case Window", "IDS_PRINT_PREVIEW"},
        {"Case Window", "IDS_BAD_RECORD_DURATION"}, {"Case Window", "IDS_NO_CONFIGURATION"},
        {"Case Window", "IDS_EVENTS_UNREADABLE"},
        {"Case Window", "IDS_PROCESSING_FAILED"},
    };
    for (const char* language : {"English", "Chinese"}) {
        const QString file = vtest::SourceHome() + QStringLiteral("/language/%1.lng").arg(QLatin1String(language));
        for (const auto& k : keys) {
            EXPECT_FALSE(lang::ReadText(file, QLatin1String(k.first), QLatin1String(k.second)).isEmpty())
                << language << ": [" << k.first << "] " << k.second;
        }
        EXPECT_TRUE(lang::ReadText(file, QStringLiteral("Case Window"), QStringLiteral("IDS_CAPTION")).contains(QStringLiteral("%3")));
    }
}

TEST(QelPsgApp, AboutBoxNamesTheProductAndItsVersion) {
    shelltest::CaseApp s;
    QString caption;
    QString version;
    s.home.ui.QueueDialog([&](QDialog& d) {
        caption = d.windowTitle();
        if (auto* l = platform::control<QLabel>(&d, 1090)) version = l->text();
        d.accept();
    });
    s.app.OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(caption, UiText(QStringLiteral("Confirmation"), QStringLiteral("IDS_ABOUT_TX41")) + QStringLiteral(" Vantorix"));
    EXPECT_TRUE(version.startsWith(QStringLiteral("Vantorix V3(3.0.0.0)")));
    EXPECT_TRUE(version.contains(QStringLiteral("V3.0.0.0")));
}
