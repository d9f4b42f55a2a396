// The template chosen in the case window's template dialog shapes the report
// the report host fills: items switched off leave their tables and charts
// out, and a page left without any goes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/control_id.h"
#include "platform/ui/scripted_ui.h"
#include "results/ui/template_select_dlg.h"
#include "tests/support/cli_run.h"
#include "tests/support/handed_over_night.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

using platform::control;

namespace {

void CopyHome(const QString& to) {
    QDir().mkpath(to + "/Case");
    QDirIterator it(vtest::SourceHome(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(vtest::SourceHome().size());
        if (QFileInfo(src).isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Walks the closed combo box with the arrow keys to the entry, as a user would.
void PickByKeys(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    for (int guard = 0; combo->currentIndex() != target && guard < combo->count(); ++guard)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), target);
}

}  // namespace

TEST(TemplateChoice, TheChosenTemplateShapesTheReportHostsReport) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyHome(home);
    const QByteArray oldHome = qgetenv("VANTORIX_HOME");
    qputenv("VANTORIX_HOME", home.toUtf8());
    platform::ScriptedUi ui;
    platform::ScopedUiService scope(&ui);
    QString why;
    ASSERT_FALSE(vtest::HandedOverQel310Night(home, dir.file("card"), 4905, &why).isEmpty()) << why.toStdString();
    auto fill = [&](const QString& name) {
        const QString pdf = dir.file("out/" + name + ".pdf");
        QDir().mkpath(dir.file("out"));
        const vtest::CliResult r = vtest::RunCli({"report", "fill", home, "--pdf", pdf});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return pdf;
    };
    // The shipped choice, the standard report: every page.
    const QString standard = fill("standard");
    EXPECT_EQ(vtest::PdfPages(standard), 4);
    EXPECT_TRUE(vtest::PdfText(standard).contains("Events per hour"));

    // The express report, chosen in the dialog: no positions, pulse or trends.
    {
        CTemplateSelectDlg dlg;
        auto* combo = control<QComboBox>(&dlg, CTemplateSelectDlg::IDC_TEMPLATE);
        ASSERT_GE(combo->findText("Short report"), 0);
        PickByKeys(combo, "Short report");
        control<QPushButton>(&dlg, platform::IDOK)->click();
    }
    const QString quick = fill("express");
    EXPECT_EQ(vtest::PdfPages(quick), 3);
    const QString text = vtest::PdfText(quick);
    EXPECT_TRUE(text.contains("Sleep Respiration Report"));
    EXPECT_TRUE(text.contains("Desaturation depth"));
    EXPECT_FALSE(text.contains("Events per hour")) << text.toStdString();
    EXPECT_FALSE(text.contains("Pulse (bpm)"));
    EXPECT_FALSE(text.contains("Trends of the night"));

    // One item switched off in the standard report: only its table goes.
    {
        CTemplateSelectDlg dlg;
        auto* combo = control<QComboBox>(&dlg, CTemplateSelectDlg::IDC_TEMPLATE);
        PickByKeys(combo, "Standard report");
        auto* tree = control<QTreeWidget>(&dlg, CTemplateSelectDlg::IDC_TREE);
        QTreeWidgetItem* position = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).contains("position", Qt::CaseInsensitive)) position = tree->topLevelItem(i);
        ASSERT_NE(position, nullptr);
        dlg.show();
        const QRect r = tree->visualItemRect(position);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 10, r.center().y()));
        ASSERT_EQ(position->checkState(0), Qt::Unchecked);
        control<QPushButton>(&dlg, platform::IDOK)->click();
    }
    const QString noPositions = fill("no-positions");
    EXPECT_EQ(vtest::PdfPages(noPositions), 4);
    const QString all = vtest::PdfText(noPositions);
    EXPECT_FALSE(all.contains("Events per hour"));
    EXPECT_TRUE(all.contains("Pulse (bpm)"));
    EXPECT_TRUE(all.contains("Trends of the night"));
    qputenv("VANTORIX_HOME", oldHome);
}
