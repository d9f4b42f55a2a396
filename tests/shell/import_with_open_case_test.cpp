// An import started from an open case belongs to the card, not to the case:
// cancelled, refused or done, the open QEL320 case keeps its model word, its
// caption and its report road; a TX41 card imported meanwhile is read with
// the TX41 channel settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/utilities.h"
#include "cases/case_library.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/ui/import_case_dlg.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_frame.h"
#include "review/ui/wave_child_frame.h"
#include "shell/main_frame.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

using platform::control;

namespace {

QString WriteCard(const QString& folder, const char* model, fixtures::SourceKind kind, uint64_t seed) {
    fixtures::NightPlan plan;
    plan.model = QLatin1String(model);
    plan.kind = kind;
    plan.hours = 0.1;
    plan.seed = seed;
    QString error;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), folder, &error);
    EXPECT_FALSE(card.isEmpty()) << error.toStdString();
    return card;
}

// Imports the QEL320 card as the start screen does and opens it.
bool OpenQel320Case(shelltest::CaseApp& s, const QString& card) {
    s.app.OpenStartDocument(1);
    g_strProject = QStringLiteral("QEL320");
    ImportRunInput input;
    input.sourcePath = card;
    input.model = g_strProject;
    input.caseRoot = s.home.path() + QStringLiteral("/Case");
    input.connectionText = CaseDatabaseConnectionText(s.home.path());
    GetRecordingPatientInfo(card, &input.record);
    input.header = BuildPatientHeader(input.record);
    ScopedModelImportSettings settings(g_strConfigPath, g_strProject);
    CImportRun run;
    CCaseRecord record;
    if (run.Run(input) != 0 || run.AdoptNewCase(&record) != 1) return false;
    g_patientInfo = record;
    s.OpenCase();
    return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()) != nullptr;
}

QList<int> CaseIds(const QString& home) {
    QList<int> ids;
    CDbConnection connection;
    if (!connection.Open(CaseDatabaseConnectionText(home))) return ids;
    std::vector<CaseListRow> rows;
    CCaseLibrary(connection, home + QStringLiteral("/Case")).FillCaseList(0, -1, &rows);
    for (const CaseListRow& r : rows) ids << r.id;
    return ids;
}

}  // namespace

TEST(ImportWithOpenCase, TheOpenCaseKeepsItsModelWhateverBecomesOfTheImport) {
    shelltest::CaseApp s;
    const QString cards = s.home.path() + QStringLiteral("/cards");
    const QString qel320 = WriteCard(cards + QStringLiteral("/qel320"), "QEL320", fixtures::SourceKind::Bin, 4901);
    const QString tx41 = WriteCard(cards + QStringLiteral("/tx41"), "TX41", fixtures::SourceKind::Bin, 4902);
    ASSERT_TRUE(OpenQel320Case(s, qel320)) << (s.home.ui.MessageTexts().empty() ? "" : s.home.ui.MessageTexts()[0].toStdString());
    ASSERT_EQ(g_strProject, QStringLiteral("QEL320"));
    CMainFrame* main = s.app.GetMainFrame();
    auto* frame = dynamic_cast<CWaveChildFrame*>(main->GetActiveFrame());
    const QString caption = frame->windowTitle();
    ASSERT_TRUE(caption.contains(QStringLiteral("(QEL320)"))) << caption.toStdString();
    const QList<int> cases = CaseIds(s.home.path());
    const int openId = g_patientInfo.m_nOrderID;

    // The print preview command: the view class it shows; the spreadsheet
    // export (a TX41 report's) must not be offered.
    auto previewedClass = [&]() {
        main->OnCommand(ID_PRINT_PREVIEW_CASE);
        CPrintFrame* report = main->GetPrintFrame();
        EXPECT_TRUE(report->IsPreviewing());
        const QString shown = report->GetViewClass();
        EXPECT_FALSE(report->IsCommandEnabled(ID_EXPORT_REPORT));
        report->close();
        return shown;
    };

    // File > Import case, a TX41 card, Exit in the import dialog.
    s.home.ui.ClearCalls();
    s.home.ui.QueuePath(tx41);
    QString dialogModel;
    s.home.ui.QueueDialog([&dialogModel](QDialog& dlg) {
        if (auto* importDlg = dynamic_cast<CImportCaseDlg*>(&dlg)) dialogModel = importDlg->Model();
        control<QPushButton>(&dlg, CImportCaseDlg::IDC_EXIT)->click();
    });
    main->OnCommand(ID_FILE_IMPORT_DATA);
    EXPECT_EQ(dialogModel, QStringLiteral("TX41"));  // the card is offered as what it is
    EXPECT_EQ(g_strProject, QStringLiteral("QEL320"));
    EXPECT_EQ(frame->windowTitle(), caption);
    EXPECT_EQ(previewedClass(), CPrintFrame::ViewClassFor(QStringLiteral("QEL320")));
    EXPECT_EQ(CaseIds(s.home.path()), cases);

    // A refused file: a DT recording named .BIN.
    const QString fake = cards + QStringLiteral("/FAKE.BIN");
    {
        QFile dt(WriteCard(cards + QStringLiteral("/dt"), "PSG", fixtures::SourceKind::Dt, 4903));
        ASSERT_TRUE(dt.copy(fake));
    }
    s.home.ui.ClearCalls();
    s.home.ui.QueuePath(fake);
    main->OnCommand(ID_FILE_IMPORT_DATA);
    EXPECT_FALSE(s.home.ui.MessageTexts().empty());  // told, not silently dropped
    EXPECT_EQ(g_strProject, QStringLiteral("QEL320"));
    EXPECT_EQ(frame->windowTitle(), caption);

    // A TX41 card imported (not opened) while the case is open: the import
    // is read with TX41's channels, and the open case is still QEL320.
    s.home.ui.ClearCalls();
    s.home.ui.QueuePath(tx41);
    s.home.ui.QueueDialog([](QDialog& dlg) {
        control<QLineEdit>(&dlg, CImportCaseDlg::IDC_NAME)->setText(QStringLiteral("Zhang Wei"));
        control<QCheckBox>(&dlg, CImportCaseDlg::IDC_DIRECT_OPEN)->setChecked(false);
        control<QPushButton>(&dlg, CImportCaseDlg::IDC_IMPORT)->click();
    });
    main->OnCommand(ID_FILE_IMPORT_DATA);
    const QList<int> after = CaseIds(s.home.path());
    ASSERT_EQ(after.size(), cases.size() + 1)
        << (s.home.ui.MessageTexts().empty() ? "" : s.home.ui.MessageTexts().back().toStdString());
    EXPECT_EQ(g_strProject, QStringLiteral("QEL320"));
    EXPECT_EQ(frame->windowTitle(), caption);
    // The open case's record stays the one its window shows and reports.
    EXPECT_EQ(g_patientInfo.m_nOrderID, openId);
    EXPECT_EQ(previewedClass(), CPrintFrame::ViewClassFor(QStringLiteral("QEL320")));
    int imported = 0;
    for (int id : after)
        if (!cases.contains(id)) imported = id;
    QString recording;
    ASSERT_TRUE(FindFirstMatchingFile(s.home.path() + QStringLiteral("/Case/%1/*.dt").arg(imported), recording));
    CEdfFile edf;
    ASSERT_TRUE(edf.Open(recording));
    EXPECT_EQ(edf.Header().GetSignalCountText().trimmed().toInt(), 4);
}
