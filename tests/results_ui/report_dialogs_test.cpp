// The report header, glossary and template choice dialogs, driven offscreen.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "platform/ui/control_id.h"
#include "platform/ui/scripted_ui.h"
#include "results/glossary.h"
#include "results/report_header.h"
#include "results/report_template_tree.h"
#include "results/ui/glossary_dlg.h"
#include "results/ui/report_title_dlg.h"
#include "results/ui/template_select_dlg.h"
#include "tests/support/temp_dir.h"

using platform::control;

namespace {

// A copy of the shipped program folder as VANTORIX_HOME, the scripted UI
// service, and the language of the test.
class Home {
public:
    explicit Home(const QString& language = QStringLiteral("English")) : m_scope(&ui) {
        QDirIterator it(vtest::SourceHome(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString src = it.next();
            const QString dst = dir.path() + src.mid(vtest::SourceHome().size());
            if (QFileInfo(src).isDir())
                QDir().mkpath(dst);
            else
                QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", dir.path().toUtf8());
        m_oldLanguage = g_strLanguage;
        g_strLanguage = language;
        ResetReportHeader();
        QDir().mkpath(dir.path() + "/Case/5");
    }
    ~Home() {
        qputenv("VANTORIX_HOME", m_oldHome);
        g_strLanguage = m_oldLanguage;
        ResetReportHeader();
    }
    vtest::TempDir dir;
    platform::ScriptedUi ui;

private:
    platform::ScopedUiService m_scope;
    QByteArray m_oldHome;
    QString m_oldLanguage;
};

QString Repeat(const char* utf8, int n) { return QString::fromUtf8(utf8).repeated(n); }

void SaveShot(QWidget& w, const QString& name) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    w.show();
    w.adjustSize();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png"));
}

}  // namespace

TEST(ReportTitleDlg, OpensWithTheDefaultsAndStoresWhatOkConfirms) {
    Home home;
    CReportTitleDlg dlg(5, QStringLiteral("Dr. Case"));
    EXPECT_EQ(dlg.windowTitle(), "Report details");
    EXPECT_EQ(control<QLineEdit>(&dlg, CReportTitleDlg::IDC_TITLE)->text(), "Sleep Respiration Monitoring Report");
    EXPECT_EQ(control<QLineEdit>(&dlg, CReportTitleDlg::IDC_PHYSICIAN)->text(), "Dr. Case");
    EXPECT_TRUE(control<QPlainTextEdit>(&dlg, CReportTitleDlg::IDC_DIAGNOSE)->toPlainText().isEmpty());
    EXPECT_FALSE(control<QLineEdit>(&dlg, CReportTitleDlg::IDC_AUDIT)->isEnabled());
    EXPECT_EQ(control<QDateEdit>(&dlg, CReportTitleDlg::IDC_DATE)->date(), QDate::currentDate());
    EXPECT_TRUE(control<QWidget>(&dlg, CReportTitleDlg::IDC_AUTO)->isHidden());
    EXPECT_TRUE(control<QWidget>(&dlg, CReportTitleDlg::IDC_STATUS)->isHidden());

    // The physician field keeps 40 bytes once it passes 18 characters: 20 CJK characters.
    auto* physician = control<QLineEdit>(&dlg, CReportTitleDlg::IDC_PHYSICIAN);
    physician->setText(Repeat("医", 19));
    EXPECT_EQ(physician->text().size(), 19);
    physician->setText(Repeat("医", 25));
    EXPECT_EQ(physician->text(), Repeat("医", 20));

    auto* check = control<QCheckBox>(&dlg, CReportTitleDlg::IDC_AUDIT_CHECK);
    check->click();
    EXPECT_TRUE(control<QLineEdit>(&dlg, CReportTitleDlg::IDC_AUDIT)->isEnabled());
    control<QLineEdit>(&dlg, CReportTitleDlg::IDC_AUDIT)->setText("  Dr. Review ");
    control<QPlainTextEdit>(&dlg, CReportTitleDlg::IDC_DIAGNOSE)->setPlainText("Line one\nLine two");
    control<QDateEdit>(&dlg, CReportTitleDlg::IDC_DATE)->setDate(QDate(2026, 12, 27));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    ReportHeader stored;
    LoadReportHeader(ReportHeaderPath(5), &stored);
    EXPECT_EQ(stored.strPhysician, Repeat("医", 20));
    EXPECT_EQ(stored.strAudit, "Dr. Review");
    EXPECT_EQ(stored.bAudit, 1);
    EXPECT_EQ(stored.strDiagnose, "Line one\r\nLine two");
    EXPECT_EQ(stored.dtReportDate.date(), QDate(2026, 12, 27));
    // The report draws what was just confirmed, diagnosis included.
    EXPECT_EQ(g_ReportHeader.strDiagnose, stored.strDiagnose);
    const IniProfileFile defaults(ReportHeaderDefaultsPath());
    EXPECT_EQ(defaults.GetString("Report Title", "Audit", ""), "Dr. Review");
    EXPECT_EQ(defaults.GetString("Report Title", "Diagnose", "none"), "none") << "no diagnosis among the defaults";

    // Opened again, the case's own file is shown.
    CReportTitleDlg again(5, QStringLiteral("Dr. Case"));
    EXPECT_EQ(control<QPlainTextEdit>(&again, CReportTitleDlg::IDC_DIAGNOSE)->toPlainText(), "Line one\nLine two");
    EXPECT_TRUE(control<QLineEdit>(&again, CReportTitleDlg::IDC_AUDIT)->isEnabled());
}

TEST(ReportTitleDlg, GlossaryInsertAppendsTheChosenPhrases) {
    Home home;
    ASSERT_TRUE(SaveGlossary(GlossaryPath(), {"Normal night.", "Mild OSA.", "Severe OSA."}));
    CReportTitleDlg dlg(5, QString());
    control<QPlainTextEdit>(&dlg, CReportTitleDlg::IDC_DIAGNOSE)->setPlainText("Seen: ");
    home.ui.QueueDialog([](QDialog& d) {
        auto* list = control<QListWidget>(&d, CGlossaryDlg::IDC_LIST);
        ASSERT_EQ(list->count(), 3);
        list->item(2)->setSelected(true);
        list->item(0)->setSelected(true);
        control<QPushButton>(&d, CGlossaryDlg::IDC_INSERT)->click();
    });
    dlg.OnGlossary();
    EXPECT_EQ(control<QPlainTextEdit>(&dlg, CReportTitleDlg::IDC_DIAGNOSE)->toPlainText(),
              "Seen: Normal night.\nSevere OSA.\n");
    // Closed without Insert, nothing is appended.
    home.ui.QueueDialog([](QDialog& d) { d.reject(); });
    dlg.OnGlossary();
    EXPECT_EQ(control<QPlainTextEdit>(&dlg, CReportTitleDlg::IDC_DIAGNOSE)->toPlainText(),
              "Seen: Normal night.\nSevere OSA.\n");
}

TEST(GlossaryDlg, AddDeleteModifyAndNothingWithoutSelection) {
    Home home;
    ASSERT_TRUE(SaveGlossary(GlossaryPath(), {"A", "B", "C"}));
    CGlossaryDlg dlg;
    auto* list = control<QListWidget>(&dlg, CGlossaryDlg::IDC_LIST);
    // Nothing selected: Delete, Modify and Insert do nothing.
    for (int id : {CGlossaryDlg::IDC_DELETE, CGlossaryDlg::IDC_MODIFY, CGlossaryDlg::IDC_INSERT})
        control<QPushButton>(&dlg, id)->click();
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(home.ui.Calls().empty());

    // Add: blanks only add nothing; a phrase with a line break is kept whole.
    home.ui.QueueDialog([](QDialog& d) {
        control<QPlainTextEdit>(&d, CGlossaryEditDlg::IDC_TEXT)->setPlainText("   ");
        control<QPushButton>(&d, platform::IDOK)->click();
    });
    dlg.OnAdd();
    EXPECT_EQ(list->count(), 3);
    home.ui.QueueDialog([](QDialog& d) {
        control<QPlainTextEdit>(&d, CGlossaryEditDlg::IDC_TEXT)->setPlainText(" First line\nsecond line ");
        control<QPushButton>(&d, platform::IDOK)->click();
    });
    dlg.OnAdd();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(3)->text(), "First line\r\nsecond line");

    // Delete two of four after the confirmation; the rest renumbers from 0.
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    home.ui.QueueAnswer(platform::IDCANCEL);
    dlg.OnDelete();
    EXPECT_EQ(list->count(), 4);
    home.ui.QueueAnswer(platform::IDOK);
    dlg.OnDelete();
    const QStringList left = LoadGlossary(GlossaryPath());
    EXPECT_EQ(left, (QStringList{"B", "First line\r\nsecond line"}));

    // Modify runs the edit dialog per selected entry.
    list->clearSelection();
    list->item(0)->setSelected(true);
    home.ui.QueueDialog([](QDialog& d) {
        auto* edit = control<QPlainTextEdit>(&d, CGlossaryEditDlg::IDC_TEXT);
        EXPECT_EQ(edit->toPlainText(), "B");
        edit->setPlainText("B changed");
        control<QPushButton>(&d, platform::IDOK)->click();
    });
    dlg.OnModify();
    EXPECT_EQ(LoadGlossary(GlossaryPath()).first(), "B changed");

    // The edit field keeps 256 bytes once past 127 characters: 128 CJK characters.
    CGlossaryEditDlg edit;
    auto* field = control<QPlainTextEdit>(&edit, CGlossaryEditDlg::IDC_TEXT);
    field->setPlainText(Repeat("睡", 200));
    EXPECT_EQ(field->toPlainText(), Repeat("睡", 128));
    // Enter and Escape do not close it.
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_TRUE(edit.isVisible());
}

TEST(TemplateSelectDlg, ListsAddsDeletesAndSavesOnlyOnOk) {
    Home home;
    const QString path = home.dir.file("RptTemplate/RptTempSel.set");
    const QByteArray shipped = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(shipped.isEmpty());
    {
        CTemplateSelectDlg dlg;
        auto* combo = control<QComboBox>(&dlg, CTemplateSelectDlg::IDC_TEMPLATE);
        ASSERT_EQ(combo->count(), 3);  // the prototype is not listed
        EXPECT_EQ(combo->itemText(0), "Standard report");
        EXPECT_EQ(combo->currentIndex(), 0);
        auto* tree = control<QTreeWidget>(&dlg, CTemplateSelectDlg::IDC_TREE);
        ASSERT_EQ(tree->topLevelItemCount(), 10);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Patient information");

        // A built-in template cannot be deleted.
        home.ui.QueueAnswer(platform::IDYES);
        dlg.OnDelete();
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(home.ui.MessageTexts().back(), "This template comes with the program and cannot be deleted.");

        // A duplicate name keeps the name dialog open; a new one is added, current and selected.
        home.ui.QueueDialog([&home](QDialog& d) {
            auto* name = control<QLineEdit>(&d, CTemplateNameDlg::IDC_NAME);
            name->setText("Standard");
            control<QPushButton>(&d, platform::IDOK)->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(home.ui.MessageTexts().back(), "A template of this name exists already. Choose another name.");
            name->setText(QString::fromUtf8("我的模板"));
            control<QPushButton>(&d, platform::IDOK)->click();
        });
        dlg.OnAdd();
        ASSERT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8("我的模板"));
        // Clicking an item's label flips its box, like a click on the box.
        QTreeWidgetItem* first = tree->topLevelItem(0);
        ASSERT_EQ(first->checkState(0), Qt::Checked);
        dlg.show();
        const QRect r = tree->visualItemRect(first);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
        EXPECT_EQ(first->checkState(0), Qt::Unchecked);
        dlg.reject();  // Cancel saves nothing
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), shipped);
    f.close();

    {
        CTemplateSelectDlg dlg;
        home.ui.QueueDialog([](QDialog& d) {
            control<QLineEdit>(&d, CTemplateNameDlg::IDC_NAME)->setText("Night shift");
            control<QPushButton>(&d, platform::IDOK)->click();
        });
        dlg.OnAdd();
        dlg.accept();
    }
    CReportTemplateTree tree;
    ASSERT_TRUE(tree.Load(path));
    TemplateNode* selected = nullptr;
    tree.SelectTemplate(&selected, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->IDName, "Night shift");
    EXPECT_EQ(selected->CanDel, 1);

    // The user's template can be deleted; "Standard" becomes current.
    CTemplateSelectDlg dlg;
    home.ui.QueueAnswer(platform::IDYES);
    dlg.OnDelete();
    EXPECT_EQ(dlg.CurrentName(), "Standard");
    EXPECT_EQ(control<QComboBox>(&dlg, CTemplateSelectDlg::IDC_TEMPLATE)->count(), 3);
}

TEST(ReportDialogs, Screenshots) {
    for (const char* language : {"English", "Chinese"}) {
        Home home{QLatin1String(language)};
        ASSERT_TRUE(SaveGlossary(GlossaryPath(), {QString::fromUtf8("整夜睡眠呼吸正常。"), "Moderate obstructive sleep apnea.",
                                                 QString::fromUtf8("建议行持续气道正压通气治疗。")}));
        CReportTitleDlg title(5, QString::fromUtf8("王医生"));
        control<QPlainTextEdit>(&title, CReportTitleDlg::IDC_DIAGNOSE)
            ->setPlainText(AutoDiagnosisText(2, 23.4, 18.2, 1, 84));
        SaveShot(title, QStringLiteral("report_title_") + language);
        CGlossaryDlg glossary;
        SaveShot(glossary, QStringLiteral("glossary_") + language);
        CTemplateSelectDlg templates;
        SaveShot(templates, QStringLiteral("template_select_") + language);
    }
}
