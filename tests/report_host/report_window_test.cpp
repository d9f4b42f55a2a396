// The report host's window on a processed generator night: pages, paging and
// zoom, printing, PDF and image export, and the messages for a missing case.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include "platform/ui/scripted_ui.h"
#include "tests/support/handed_over_night.h"
#include "tests/support/staged_home.h"
#include "tools/vantorix-report/report_window.h"

using report_host::ReportWindow;

namespace {

QString HandOverNight(const vtest::StagedHome& home, int seed) {
    QString why;
    const QString folder = vtest::HandedOverQel310Night(home.dir.path(), home.dir.file("card"), seed, &why);
    EXPECT_FALSE(folder.isEmpty()) << why.toStdString();
    return folder;
}

}  // namespace

TEST(ReportWindow, WithoutAHandedOverCaseTheUserIsTold) {
    vtest::StagedHome home;
    ReportWindow window;
    EXPECT_FALSE(window.Ready());
    const auto messages = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(ReportWindow::Text("IDS_RPTHOST_NO_CASE"))) << messages[0].text.toStdString();
    EXPECT_FALSE(ReportWindow::Text("IDS_RPTHOST_NO_CASE").isEmpty());
}

TEST(ReportWindow, ShowsPagesPrintsAndExportsAProcessedNight) {
    vtest::StagedHome home;
    ASSERT_FALSE(HandOverNight(home, 3402).isEmpty());
    ReportWindow window;
    ASSERT_TRUE(window.Ready());
    EXPECT_TRUE(home.ui.CallsOf(platform::UiCall::Message).empty());
    EXPECT_EQ(window.PageCount(), 4);
    window.resize(1000, 1250);
    window.show();
    QApplication::processEvents();
    window.ShowPage(0);
    QApplication::processEvents();
    const QString shot = QStringLiteral(VANTORIX_BINARY_DIR "/report_host_page1.png");
    ASSERT_TRUE(window.grab().save(shot));

    window.ShowPage(2);
    EXPECT_EQ(window.CurrentPage(), 2);
    window.ZoomIn();
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.25);
    EXPECT_EQ(window.CurrentPage(), 2);
    window.ShowPage(9);
    EXPECT_EQ(window.CurrentPage(), 3);
    window.SetZoom(0.01);
    EXPECT_DOUBLE_EQ(window.Zoom(), 0.25);
    window.SetZoom(1.0);

    // A double click on a field edits it in place; Escape ends editing and keeps the text.
    window.ShowPage(0);
    auto* view = window.findChild<report_host::PageView*>();
    ASSERT_NE(view, nullptr);
    pourvin::EditTarget hit;
    bool found = false;
    for (int y = 0; y < 500 && !found; y += 4)
        for (int x = 0; x < 900 && !found; x += 6) {
            hit.X = x;
            hit.Y = y;
            found = window.Fill()->HitTest(&hit) == 0 && hit.Group == 1 && hit.CtrlName.size() > 0 && hit.Child == 35;
        }
    ASSERT_TRUE(found);  // the BMI cell of page 1
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(hit.X, hit.Y));
    auto* editor = window.findChild<report_host::FieldEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), hit.Text);
    editor->setPlainText(QStringLiteral("27.0 (checked)"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    pourvin::EditTarget again;
    again.X = hit.X;
    again.Y = hit.Y;
    ASSERT_EQ(window.Fill()->HitTest(&again), 0);
    EXPECT_EQ(again.Text, QStringLiteral("27.0 (checked)"));

    // Printing goes through the print dialog; here to a file.
    const QString printed = home.dir.file("printed.pdf");
    home.ui.QueueDialog([printed](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(printed);
        dialog->QDialog::done(QDialog::Accepted);  // as if OK, with the file set above
    });
    window.Print();
    EXPECT_GT(QFileInfo(printed).size(), 1000);
    home.ui.QueueDialog([](QDialog& d) { d.reject(); });
    window.Print();

    home.ui.ClearCalls();
    QDir().mkpath(home.dir.file("out"));
    EXPECT_TRUE(window.ExportPdf(home.dir.file("out/report.pdf")));
    EXPECT_TRUE(window.ExportImages(home.dir.file("pages"), 3));
    EXPECT_TRUE(QFileInfo(home.dir.file("pages/3.png")).isFile());
    const auto told = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().text.startsWith(ReportWindow::Text("IDS_RPTHOST_IMAGES_SAVED")));
    home.ui.ClearCalls();
    EXPECT_FALSE(window.ExportPdf(home.dir.file("no/such/folder/report.pdf")));
    ASSERT_EQ(home.ui.CallsOf(platform::UiCall::Message).size(), 1u);
    EXPECT_TRUE(home.ui.CallsOf(platform::UiCall::Message)[0].text.startsWith(ReportWindow::Text("IDS_RPTHOST_SAVE_FAILED")));
}

TEST(ReportWindow, ChineseWindowAndDamagedCase) {
    vtest::StagedHome home(QStringLiteral("Chinese"));
    const QString folder = HandOverNight(home, 3403);
    ASSERT_FALSE(folder.isEmpty());
    // A cut report data file: the report opens with what was read, and says so.
    QFile rpt(folder + "/Rpt.res");
    ASSERT_TRUE(rpt.open(QIODevice::ReadWrite));
    ASSERT_TRUE(rpt.resize(400));
    rpt.close();
    ReportWindow window;
    EXPECT_TRUE(window.Ready());
    const auto messages = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(ReportWindow::Text("IDS_RPTHOST_DAMAGED")));
    EXPECT_TRUE(messages[0].text.contains("damaged")) << messages[0].text.toStdString();
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.grab().save(QStringLiteral(VANTORIX_BINARY_DIR "/report_host_chinese.png")));
}

// Exporting page images after an edit: the images show the edit, and the
// window keeps its edit, zoom and cells where they were.
TEST(ReportWindow, ImagesAfterAnEditShowItAndLeaveTheWindowAsItWas) {
    vtest::StagedHome home;
    ASSERT_FALSE(HandOverNight(home, 3404).isEmpty());
    ReportWindow window;
    ASSERT_TRUE(window.Ready());
    window.resize(1000, 1250);
    window.show();
    QApplication::processEvents();
    window.ShowPage(0);
    auto* view = window.findChild<report_host::PageView*>();
    ASSERT_NE(view, nullptr);
    const QImage before = view->Pages().at(0);
    pourvin::EditTarget hit;
    bool found = false;
    for (int y = 0; y < 500 && !found; y += 4)
        for (int x = 0; x < 900 && !found; x += 6) {
            hit.X = x;
            hit.Y = y;
            found = window.Fill()->HitTest(&hit) == 0 && hit.Group == 1 && hit.CtrlName.size() > 0 && hit.Child == 35;
        }
    ASSERT_TRUE(found);
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(hit.X, hit.Y));
    auto* editor = window.findChild<report_host::FieldEditor*>();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    editor->setPlainText(QStringLiteral("31.5 (edited)"));
    QTest::keyClick(editor, Qt::Key_Escape);
    const QImage edited = view->Pages().at(0);
    ASSERT_NE(edited, before);

    ASSERT_TRUE(window.ExportImages(home.dir.file("pages"), 3));
    // The exported page is the page the window shows at zoom 1.
    EXPECT_EQ(QImage(home.dir.file("pages/0.png")).convertToFormat(QImage::Format_RGB32), edited);
    pourvin::EditTarget again;
    again.X = hit.X;
    again.Y = hit.Y;
    ASSERT_EQ(window.Fill()->HitTest(&again), 0);
    EXPECT_EQ(again.Text, QStringLiteral("31.5 (edited)"));
    EXPECT_EQ(view->Pages().at(0), edited);

    // At another zoom the export keeps the window's zoom and its cells.
    window.SetZoom(1.25);
    const QImage zoomed = view->Pages().at(0);
    const int zx = static_cast<int>(hit.X * 1.25), zy = static_cast<int>(hit.Y * 1.25);
    pourvin::EditTarget at;
    at.X = zx;
    at.Y = zy;
    ASSERT_EQ(window.Fill()->HitTest(&at), 0);
    const int child = at.Child;
    ASSERT_TRUE(window.ExportImages(home.dir.file("pages"), 3));
    EXPECT_DOUBLE_EQ(window.Zoom(), 1.25);
    pourvin::EditTarget after;
    after.X = zx;
    after.Y = zy;
    ASSERT_EQ(window.Fill()->HitTest(&after), 0);
    EXPECT_EQ(after.Child, child);
    EXPECT_EQ(after.Text, at.Text);
    EXPECT_EQ(view->Pages().at(0), zoomed);
    EXPECT_EQ(QImage(home.dir.file("pages/0.png")).size(), edited.size());
}

// A folder that cannot hold the pages is a failure that names it, even with
// older page images lying about.
TEST(ReportWindow, ImagesToAPathThatIsAFileFail) {
    vtest::StagedHome home;
    ASSERT_FALSE(HandOverNight(home, 3405).isEmpty());
    ReportWindow window;
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(window.ExportImages(home.dir.file("pages"), 3));
    QFile plain(home.dir.file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    home.ui.ClearCalls();
    EXPECT_FALSE(window.ExportImages(home.dir.file("plain"), 3));
    auto told = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.startsWith(ReportWindow::Text("IDS_RPTHOST_SAVE_FAILED")));
    EXPECT_TRUE(told[0].text.contains(home.dir.file("plain")));
    // A page that cannot be written into a folder that has the older pages.
    ASSERT_TRUE(QFile::remove(home.dir.file("pages/1.png")));
    ASSERT_TRUE(QDir().mkpath(home.dir.file("pages/1.png")));
    home.ui.ClearCalls();
    EXPECT_FALSE(window.ExportImages(home.dir.file("pages"), 3));
    told = home.ui.CallsOf(platform::UiCall::Message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(home.dir.file("pages/1.png"))) << told[0].text.toStdString();
}
