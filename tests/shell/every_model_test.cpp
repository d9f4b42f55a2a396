#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableWidget>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "shell/main_frame.h"
#include "shell/shell_services.h"
#include "controls/ui/ui_text.h"
#include "cases/case_files.h"
#include "cases/case_library.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "platform/ui/control_id.h"
#include "print/ui/print_frame.h"
#include "print/print_view.h"
#include "results/ui/report_view_command.h"
#include "review/ui/wave_child_frame.h"
#include "review/ui/wave_parent_form.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

using platform::control;

namespace {

QByteArray ErrorLogOf(const QString& home) {
    QByteArray all;
    QDirIterator it(home + QStringLiteral("/Case"), {QStringLiteral("*.Error.txt")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) all += f.readAll();
    }
    return all;
}

// Imports a card as the start screen's import command does: the model word
// by the file (the content's model for a BIN file), its channel list, the
// patient data of the card, then the import run. The new case's record.
bool ImportCard(const shelltest::CaseApp& s, const QString& card, CCaseRecord* record, QString* error) {
    g_strProject = GetRecordingFileType(card) == 1 ? ProposedBinModel(card) : QString();
    ReloadSettings(g_strConfigPath);
    ImportRunInput input;
    input.sourcePath = card;
    input.model = g_strProject;
    input.caseRoot = s.home.path() + QStringLiteral("/Case");
    input.connectionText = CaseDatabaseConnectionText(s.home.path());
    GetRecordingPatientInfo(card, &input.record);
    input.header = BuildPatientHeader(input.record);
    CImportRun run;
    if (run.Run(input) != 0) {
        *error = run.ErrorText();
        return false;
    }
    return run.AdoptNewCase(record) == 1;
}

QString DurationRow(const QString& home, int id) {
    CDbConnection connection;
    if (!connection.Open(CaseDatabaseConnectionText(home))) return QString();
    std::vector<CaseListRow> rows;
    CCaseLibrary(connection, home + QStringLiteral("/Case")).FillCaseList(0, -1, &rows);
    for (const CaseListRow& r : rows)
        if (r.id == id) return r.duration;
    return QString();
}

}  // namespace

// Every recorder model and source kind, from the card to the case window, on
// the shipped configuration and the real processing.
TEST(EveryModel, ImportedCardsOpenWithEveryChannelAndTheirEvents) {
    struct Case {
        const char* model;
        fixtures::SourceKind kind;
        const char* openedAs;  // the model word the case opens with
        int channels;
    };
    const Case cases[] = {
        {"TX41", fixtures::SourceKind::Bin, "TX41", 4},
        {"QEL310", fixtures::SourceKind::Bin, "QEL310", 7},  // the model it was imported as
        {"QEL320", fixtures::SourceKind::Bin, "QEL320", 9},
        {"PSG", fixtures::SourceKind::Dt, "PSG", 11},
        {"PSG", fixtures::SourceKind::Hd, "QEL320", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " kind " + std::to_string(int(c.kind)));
        shelltest::CaseApp s;
        fixtures::Night draft;
        draft.plan.model = QLatin1String(c.model);
        draft.plan.kind = c.kind;
        draft.plan.hours = 0.2;
        draft.plan.seed = 14;
        const fixtures::Night night = fixtures::Generate(draft.plan);
        QString error;
        const QString card = fixtures::WriteCard(night, s.home.path() + QStringLiteral("/card"), &error);
        ASSERT_FALSE(card.isEmpty()) << error.toStdString();

        CCaseRecord record;
        ASSERT_TRUE(ImportCard(s, card, &record, &error)) << error.toStdString();
        // The case row has the night's real length.
        EXPECT_EQ(record.GetRecordSeconds(), night.seconds);
        EXPECT_EQ(DurationRow(s.home.path(), record.m_nOrderID), DurationTextOfSeconds(night.seconds));

        // Opened from the start screen, as the case library opens it.
        s.app.OpenStartDocument(1);
        g_patientInfo = record;
        s.OpenCase();
        const std::vector<QString> messages = s.home.ui.MessageTexts();
        auto* frame = dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
        ASSERT_NE(frame, nullptr) << (messages.empty() ? QString() : messages.front()).toStdString();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        EXPECT_EQ(g_strProject, QLatin1String(c.openedAs));

        auto* table = control<QTableWidget>(frame, CWaveParentForm::IDC_CHANNELS);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), c.channels);
        ASSERT_EQ(g_caseFiles.GetFileList().size(), size_t(c.channels));
        for (const CaseChannelFile& f : g_caseFiles.GetFileList()) {
            EXPECT_TRUE(f.hMapping) << f.strPath.toStdString();
            EXPECT_GT(g_caseFiles.GetFileLength(f.nChannel), 0) << f.strPath.toStdString();
        }
        // Every channel found its configuration: none went through unfiltered.
        EXPECT_FALSE(ErrorLogOf(s.home.path()).contains("No channel settings")) << ErrorLogOf(s.home.path()).constData();

        // The analyses' events: the night's desaturations and respiratory events.
        int desaturations = 0, all = 0;
        for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) {
            all += int(t.events.size());
            if (t.TypeID() == 6) desaturations += int(t.events.size());
        }
        int truth = 0;
        for (const fixtures::Event& e : night.events) truth += e.type == fixtures::EventType::Desaturation;
        ASSERT_GT(truth, 0);
        EXPECT_GT(desaturations, 0);
        EXPECT_GT(all, desaturations);

        // The case window tells when and how long the night was.
        EXPECT_EQ(control<QLabel>(frame, CWaveParentForm::IDC_RECORD_DATE)->text(),
                  night.start.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(control<QLabel>(frame, CWaveParentForm::IDC_RECORD_START)->text(),
                  night.start.toString(QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(control<QLabel>(frame, CWaveParentForm::IDC_RECORD_DURATION)->text(),
                  DurationTextOfSeconds(night.seconds));

        // A picture of each for a person to look at (kept under the build folder).
        const QString shots = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
        QDir().mkpath(shots);
        s.app.GetMainFrame()->resize(1100, 760);
        QCoreApplication::processEvents();
        s.app.GetMainFrame()->grab().toImage().save(
            shots + QStringLiteral("/case_window_%1_%2.png").arg(QLatin1String(c.model)).arg(int(c.kind)));
    }
}

// A case opens as the model its card was imported as, and its report and
// print preview are that model's: QEL310 (seven signals, like TX46) hands
// over to the report host and previews the QEL310 view; PSG has no report of
// its own (the user is told) and previews the QEL320 view. A row written
// before the model was kept opens by its recording, as it always did.
TEST(EveryModel, ACaseKeepsTheReportRoadOfTheModelItWasImportedAs) {
    struct Case {
        const char* model;
        fixtures::SourceKind kind;
        const char* openedAs;
        bool reportHost;        // the report command writes Rpt.res and Cnf.start
        const char* printView;  // the print preview's view
        const char* oldRowOpensAs;
    };
    const Case cases[] = {
        {"QEL310", fixtures::SourceKind::Bin, "QEL310", true, "CQelPrintView", "TX46"},
        {"PSG", fixtures::SourceKind::Dt, "PSG", false, "CQel320PrintView", "PSG"},
        {"QEL320", fixtures::SourceKind::Bin, "QEL320", true, "CQel320PrintView", "QEL320"},
        {"TX41", fixtures::SourceKind::Bin, "TX41", false, "CTx41PrintView", "TX41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        shelltest::CaseApp s;
        fixtures::NightPlan plan;
        plan.model = QLatin1String(c.model);
        plan.kind = c.kind;
        plan.hours = 0.1;
        plan.seed = 31;
        QString error;
        const QString card =
            fixtures::WriteCard(fixtures::Generate(plan), s.home.path() + QStringLiteral("/card"), &error);
        ASSERT_FALSE(card.isEmpty()) << error.toStdString();
        CCaseRecord record;
        ASSERT_TRUE(ImportCard(s, card, &record, &error)) << error.toStdString();
        EXPECT_EQ(record.m_strModelWord, QLatin1String(c.openedAs));

        s.app.OpenStartDocument(1);
        g_patientInfo = record;
        s.OpenCase();
        auto* frame = dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(g_strProject, QLatin1String(c.openedAs));

        const QString caseFolder = g_strCaseFolder;
        QString handedOver;
        SetReportHostStarter([&handedOver](const QString&, const QString& cnf) {
            handedOver = cnf;
            return true;
        });
        std::vector<QString> made;
        CPrintFrame::SetViewMaker([&made](const QString& viewClass) {
            made.push_back(viewClass);
            return std::make_unique<CPrintView>();
        });
        s.home.ui.ClearCalls();
        frame->OnCommand(ID_REPORT_VIEW);
        const std::vector<QString> told = s.home.ui.MessageTexts();
        const QString noReport = LoadLangString(QStringLiteral("IDS_REPORT_NO_MODEL"), QStringLiteral("Report"));
        EXPECT_EQ(QFile::exists(caseFolder + QStringLiteral("Rpt.res")), c.reportHost);
        EXPECT_EQ(QFile::exists(s.home.path() + QStringLiteral("/Cnf.start")), c.reportHost);
        EXPECT_EQ(std::find(told.begin(), told.end(), noReport) != told.end(), QLatin1String(c.model) == "PSG");
        if (c.reportHost && QFileInfo(ReportHostProgram()).isExecutable()) {
            EXPECT_EQ(handedOver, s.home.path() + QStringLiteral("/Cnf.start"));
        }
        CPrintFrame* report = s.app.GetMainFrame()->GetPrintFrame();
        if (report && report->isVisible()) report->close();  // the TX41 report opens in the preview

        made.clear();
        s.app.GetMainFrame()->OnCommand(ID_PRINT_PREVIEW_CASE);
        EXPECT_EQ(made, std::vector<QString>{QLatin1String(c.printView)});
        report = s.app.GetMainFrame()->GetPrintFrame();
        if (report) report->close();
        CPrintFrame::SetViewMaker({});
        SetReportHostStarter({});

        // The same case in a database from before: nothing in the spare column.
        {
            CDbConnection connection;
            ASSERT_TRUE(connection.Open(CaseDatabaseConnectionText(s.home.path())));
            ASSERT_EQ(connection.Execute(QStringLiteral("update QELPSG set RESERVED=NULL where ID=?"),
                                         {record.m_nOrderID}),
                      1);
            CCaseRecord old;
            ASSERT_EQ(CCaseLibrary(connection, s.home.path() + QStringLiteral("/Case")).LoadCaseRecord(record.m_nOrderID, &old), 1);
            EXPECT_TRUE(old.m_strModelWord.isEmpty());
            record.m_strModelWord = old.m_strModelWord;
        }
        s.app.OpenStartDocument(1);
        g_patientInfo = record;
        s.OpenCase();
        ASSERT_NE(dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
        EXPECT_EQ(g_strProject, QLatin1String(c.oldRowOpensAs));
    }
}
