// The road from a recorder card to an open case through the windows: the
// import command and dialog, the case library, the case window and its
// patient information.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/language_texts.h"
#include "shell/main_frame.h"
#include "shell/qt_translations.h"
#include "cases/case_library.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/ui/case_info_dlg.h"
#include "cases/ui/case_list_ctrl.h"
#include "cases/ui/case_manage_dlg.h"
#include "cases/ui/import_case_dlg.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/ui/wave_child_frame.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

using platform::control;

namespace {

QString WriteCard(const QString& folder, uint64_t seed, const QString& name, double hours = 0.1) {
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("TX41");
    plan.kind = fixtures::SourceKind::Bin;
    plan.hours = hours;
    plan.seed = seed;
    plan.patient.name = name;
    QString error;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), folder, &error);
    EXPECT_FALSE(card.isEmpty()) << error.toStdString();
    return card;
}

// The rows of the case library as it shows them: (case ID, name).
QList<QPair<int, QString>> ShownRows(QDialog& dlg) {
    QList<QPair<int, QString>> rows;
    auto* list = control<CCaseListCtrl>(&dlg, CCaseManageDlg::IDC_LIST);
    for (int r = 0; list && r < list->GetItemCount(); ++r) rows.append({list->CaseId(r), list->GetItemText(r, 1)});
    return rows;
}

// Runs the card through the import command and dialog; the new case's ID.
int ImportThroughTheDialog(shelltest::CaseApp& s, const QString& card, const QString& name, bool open) {
    s.home.ui.QueuePath(card);
    s.home.ui.QueueDialog([name, open](QDialog& dlg) {
        control<QLineEdit>(&dlg, CImportCaseDlg::IDC_NAME)->setText(name);
        control<QLineEdit>(&dlg, CImportCaseDlg::IDC_PATIENT_ID)->setText(QStringLiteral("HX-%1").arg(name.size()));
        control<QSpinBox>(&dlg, CImportCaseDlg::IDC_HEIGHT)->setValue(165 + int(name.size()));
        control<QSpinBox>(&dlg, CImportCaseDlg::IDC_WEIGHT)->setValue(70);
        control<QComboBox>(&dlg, CImportCaseDlg::IDC_SEX)->setCurrentIndex(2);
        control<QCheckBox>(&dlg, CImportCaseDlg::IDC_DIRECT_OPEN)->setChecked(open);
        control<QPushButton>(&dlg, CImportCaseDlg::IDC_IMPORT)->click();
    });
    s.app.OnImportCase();
    return g_patientInfo.m_nOrderID;
}

}  // namespace

TEST(CaseLibraryRoad, AnImportedCardIsListedAndOpensInTheCaseWindow) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString card = WriteCard(s.home.path() + QStringLiteral("/card"), 3, QStringLiteral("CARD PATIENT"));
    const int id = ImportThroughTheDialog(s, card, QStringLiteral("Li Lei"), true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(s.home.ui.TimedOutDialogs(), 0);
    EXPECT_TRUE(QFileInfo::exists(s.home.path() + QStringLiteral("/Case/%1/GET_WAVE.dt").arg(id)));
    // The open request is on its way to the main window.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()) != nullptr; }, 20000));
    auto* frame = dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
    ASSERT_NE(frame, nullptr) << (s.home.ui.MessageTexts().empty() ? std::string() : s.home.ui.MessageTexts()[0].toStdString());
    EXPECT_EQ(g_patientInfo.m_nOrderID, id);
    EXPECT_TRUE(s.home.ui.MessageTexts().empty()) << s.home.ui.MessageTexts()[0].toStdString();

    // The case menu's patient information shows the open case.
    QString shownName, shownLength;
    s.home.ui.QueueDialog([&](QDialog& dlg) {
        shownName = control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_NAME)->text();
        shownLength = control<QLineEdit>(&dlg, CCaseInfoDlg::IDC_TOTAL_TIME)->text();
        dlg.accept();
    });
    EXPECT_TRUE(frame->OnCommand(ID_PATIENT_INFO));
    EXPECT_EQ(shownName, QStringLiteral("Li Lei"));
    EXPECT_EQ(shownLength, DurationTextOfSeconds(g_patientInfo.GetRecordSeconds()));

    // Back on the start screen, the case library lists it and opens it again.
    s.app.OpenStartDocument(1);
    QCoreApplication::processEvents();
    QList<QPair<int, QString>> rows;
    s.home.ui.QueueDialog([&](QDialog& dlg) {
        rows = ShownRows(dlg);
        control<QPushButton>(&dlg, CCaseManageDlg::IDC_OPEN)->click();
    });
    s.app.OnCommand(ID_SYS_CASEMANAGE);
    EXPECT_EQ(rows, (QList<QPair<int, QString>>{{id, QStringLiteral("Li Lei")}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()) != nullptr; }, 20000));
    EXPECT_EQ(g_patientInfo.m_nOrderID, id);
}

TEST(CaseLibraryRoad, ACaseWithoutItsFolderOpensWithAClearMessage) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    CCaseRecord r;
    r.m_strName = QStringLiteral("Gone");
    r.m_tRecordStart = QDateTime(QDate(2026, 12, 5), QTime(22, 30, 0));
    r.m_tRecordEnd = r.m_tRecordStart.addSecs(600);
    int id = 0;
    ASSERT_EQ(InsertCaseRow(r, &id, g_dbConnection), 1);
    s.home.ui.QueueDialog([](QDialog& dlg) { control<QPushButton>(&dlg, CCaseManageDlg::IDC_OPEN)->click(); });
    s.app.OnCaseLibrary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.home.ui.MessageTexts().empty(); }, 5000));
    EXPECT_TRUE(s.home.ui.MessageTexts()[0].contains(QStringLiteral("/Case/%1/").arg(id)))
        << s.home.ui.MessageTexts()[0].toStdString();
    EXPECT_EQ(dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
}

// Pictures of the three dialogs with a few imported cards, in English and
// Chinese, for a person to look at (kept under the build folder).
TEST(CaseLibraryRoad, Screenshots) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        shelltest::CaseApp s;
        g_strLanguage = g_strAppliedLanguage = QLatin1String(language);
        ApplyQtTranslations(g_strLanguage);
        s.app.OpenStartDocument(1);
        const QString names[] = {QString::fromUtf8("王小明"), QStringLiteral("Anna Berg"), QString::fromUtf8("李雷")};
        QString lastCard;
        for (int i = 0; i < 3; ++i) {
            lastCard = WriteCard(s.home.path() + QStringLiteral("/card%1").arg(i), 10 + i, names[i], 0.05 + 0.05 * i);
            ASSERT_GT(ImportThroughTheDialog(s, lastCard, names[i], false), 0);
        }
        // A photo for the newest case.
        QImage face(90, 120, QImage::Format_RGB32);
        face.fill(QColor(120, 160, 200));
        const QString photo = s.home.path() + QStringLiteral("/face.jpg");
        ASSERT_TRUE(face.save(photo));
        CaseEdits edits;
        CCaseRecord newest;
        CCaseLibrary().LoadCaseRecord(g_patientInfo.m_nOrderID, &newest);
        edits.name = newest.m_strName;
        edits.pid = newest.m_strPatientID;
        edits.remark = QString::fromUtf8("夜间打鼾，白天嗜睡");
        edits.sexCode = 1;
        edits.age = QStringLiteral("45");
        edits.height = QStringLiteral("172");
        edits.weight = QStringLiteral("68");
        edits.birthDate = QDate(1981, 5, 2);
        edits.hospitalNo = QStringLiteral("H-2031");
        edits.bedNo = QStringLiteral("12");
        edits.diagnosePhysician = QString::fromUtf8("赵医生");
        edits.photoPath = photo;
        edits.photoChanged = true;
        ASSERT_EQ(CCaseLibrary().SaveCase(g_patientInfo.m_nOrderID, edits).result, SaveCaseResult::Saved);

        const QString suffix = QStringLiteral("_%1.png").arg(QString::fromLatin1(language).toLower());
        {
            CCaseManageDlg dlg;
            dlg.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(ShownRows(dlg).size(), 3);
            EXPECT_TRUE(dlg.grab().toImage().save(folder + QStringLiteral("/case_library") + suffix));
        }
        {
            CCaseRecord record;
            ASSERT_EQ(GetRecordingPatientInfo(lastCard, &record), 0);
            record.m_strName = names[2];
            record.m_strPatientID = QStringLiteral("HX-2207");
            record.m_nSex = 1;
            record.m_nHeight = 178;
            record.m_nWeight = 81;
            record.m_tBirthDate = QDateTime(QDate(1968, 9, 14), QTime(0, 0, 0));
            record.m_strRemark = QString::fromUtf8("打鼾 / snoring, daytime sleepiness");
            CImportCaseDlg dlg(lastCard, record);
            dlg.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(dlg.grab().toImage().save(folder + QStringLiteral("/import_case") + suffix));
        }
        {
            CCaseRecord record = g_patientInfo;
            CCaseLibrary().LoadCaseRecord(record.m_nOrderID, &record);
            SetPatientInfo(record);
            CCaseInfoDlg dlg;
            dlg.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(dlg.grab().toImage().save(folder + QStringLiteral("/case_info") + suffix));
        }
        ApplyQtTranslations(QString());
        g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
    }
}
