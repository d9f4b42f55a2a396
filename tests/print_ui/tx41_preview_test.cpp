// The TX41 report of a processed generator night in the print window: its
// pages in the preview (pictures for a person to look at), the report title
// drawn again after the title dialog, the export of the view's record, the
// trend pictures, and printing to PDF.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/control_id.h"
#include "print/tx41_print_view.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_frame.h"
#include "print/ui/print_preview_view.h"
#include "print/ui/print_view_driver.h"
#include "results/report_case_session.h"
#include "results/report_export.h"
#include "results/ui/report_title_dlg.h"
#include "tests/cli/staged_home.h"
#include "tests/print_ui/print_ui_test_home.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/zip_part.h"

namespace {

// A processed two-hour TX41 night with its report results, opened as the
// report command opens it.
struct Tx41Night {
    explicit Tx41Night(printui::PrintHome& home, const QString& language) {
        folder = ProcessedFixtureCase(home.dir, home.dir.path(), QStringLiteral("TX41"), 2.0, 2911);
        if (folder.isEmpty()) return;
        const vtest::CliResult results = vtest::RunCli({"report", "results", folder, "--home", home.dir.path()});
        EXPECT_EQ(results.code, 0) << results.err.toStdString();
        const vtest::CliResult dump = vtest::RunCli({"report", "dump", folder + "/res/Flow.res"});
        ahi = QJsonDocument::fromJson(dump.out.toUtf8()).object()["fields"].toObject()["fAHI"].toDouble();
        opened = session.Open(folder, QStringLiteral("TX41"));
        EXPECT_TRUE(opened) << session.error.toStdString();
        // The case's number, as the case window has it, also when the record
        // comes from the case database (the title dialog keeps the header by it).
        EXPECT_EQ(g_patientInfo.m_nOrderID, QFileInfo(folder).fileName().toInt());
        g_strLanguage = language;
    }
    QString folder;
    double ahi = -1;
    bool opened = false;
    ReportCaseSession session;
};

void Turn() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

void Click(CPrintFrame& frame, int id) {
    QPushButton* b = platform::control<QPushButton>(&frame, id);
    ASSERT_NE(b, nullptr) << id;
    b->click();
    Turn();
}

void Shot(CPrintFrame& frame, const QString& name) {
    frame.showNormal();
    frame.resize(1400, 1000);
    Turn();
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(frame.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace

TEST(Tx41Preview, ShowsTheReportAndItsPicturesGoWhenItCloses) {
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        printui::PrintHome home{QString::fromLatin1(language)};
        Tx41Night night(home, QString::fromLatin1(language));
        ASSERT_TRUE(night.opened);
        QWidget main;
        main.show();
        CPrintFrame frame;
        frame.SetMainFrame(&main);
        ASSERT_TRUE(frame.ShowPrintPreview());
        EXPECT_EQ(frame.GetViewClass(), QStringLiteral("CTx41PrintView"));
        auto* view = dynamic_cast<CTx41PrintView*>(frame.GetView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(frame.GetPreview()->GetPageCount(), 2);
        EXPECT_NEAR(view->Record().Breath.fAHI, night.ahi, 1e-4);
        // Page 1 left its chart pictures for the export.
        EXPECT_TRUE(QFile::exists(home.TempFile("breath.bmp")));
        EXPECT_TRUE(QFile::exists(home.TempFile("spo2.bmp")));
        EXPECT_TRUE(platform::control<QPushButton>(&frame, ID_EXPORT_REPORT)->isEnabled());

        frame.GetPreview()->OnNumPageChange();
        frame.GetPreview()->UpdateButtons();
        Shot(frame, QStringLiteral("print_preview_tx41_") + QString::fromLatin1(language).toLower());
        frame.GetPreview()->OnNumPageChange();
        frame.GetPreview()->OnZoomIn();
        frame.GetPreview()->UpdateButtons();
        Shot(frame, QStringLiteral("print_preview_tx41_zoomed_") + QString::fromLatin1(language).toLower());

        Click(frame, ID_PREVIEW_CLOSE);
        EXPECT_FALSE(home.HasTrendPictures());
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(frame.isVisible());
    }
}

TEST(Tx41Preview, TitleDialogReloadsTheHeaderAndExportWritesTheViewsRecord) {
    printui::PrintHome home;
    Tx41Night night(home, QStringLiteral("English"));
    ASSERT_TRUE(night.opened);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), home.file(QStringLiteral("Report.xlsx"))));
    QWidget main;
    main.show();
    CPrintFrame frame;
    frame.SetMainFrame(&main);
    ASSERT_TRUE(frame.ShowPrintPreview());
    auto* view = dynamic_cast<CTx41PrintView*>(frame.GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Record().Diagnosis.strTitle.contains(QStringLiteral("Night study")));

    home.ui.QueueDialog([](QDialog& d) {
        platform::control<QLineEdit>(&d, CReportTitleDlg::IDC_TITLE)->setText(QStringLiteral("Night study"));
        d.accept();
    });
    Click(frame, ID_REPORT_TITLE);
    EXPECT_TRUE(view->Record().Diagnosis.strTitle.endsWith(QStringLiteral("\r\nNight study")))
        << view->Record().Diagnosis.strTitle.toStdString();

    const QString target = home.file(QStringLiteral("export/night.xlsx"));
    QDir().mkpath(home.file(QStringLiteral("export")));
    home.ui.QueuePath(target);
    home.ui.QueueAnswer(platform::IDCANCEL);  // not opened afterwards
    Click(frame, ID_EXPORT_REPORT);
    EXPECT_EQ(g_nExportStatus.load(), 1);
    const QByteArray sheet = vtest::ZipPart(target, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QString::asprintf("AHI=%.2f", night.ahi).toUtf8())) << sheet.left(300).constData();
    EXPECT_TRUE(sheet.contains("Night study"));
    // Both trend pictures were placed beside the photo-less record cells.
    EXPECT_FALSE(vtest::ZipPart(target, QStringLiteral("xl/media/image2.png")).isEmpty());

    // Printing to a PDF printer gives the report's two pages.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file(QStringLiteral("report.pdf")));
    EXPECT_EQ(PrintViewOnPrinter(view, &printer), 2);
    EXPECT_EQ(printui::PdfPageCount(printer.outputFileName()), 2);
    Click(frame, ID_PREVIEW_CLOSE);
}

namespace {

// The rows of the page (its white area within the picture) where the SpO2
// trace's red shows in the page's right third, where its trend column is; as
// a share of the page's height. The picture is saved under the name.
double Spo2RowShare(const QImage& picture, const QString& name) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    // The page: the white rows and columns the grey around it does not reach.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right <= left || bottom <= top) return -1;
    const int from = left + (right - left) * 2 / 3;
    int rows = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = from; x <= right; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 190 && qGreen(p) < 90 && qBlue(p) < 90) {
                ++rows;
                break;
            }
        }
    }
    return double(rows) / (bottom - top + 1);
}

}  // namespace

// The trend page as the preview shows it and as the PDF prints it: the same
// SpO2 trace, down the whole night, not only at its dips.
TEST(Tx41Preview, PreviewAndPdfShowTheSameSpO2Trace) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    printui::PrintHome home;
    Tx41Night night(home, QStringLiteral("English"));
    ASSERT_TRUE(night.opened);
    QWidget main;
    main.show();
    CPrintFrame frame;
    frame.SetMainFrame(&main);
    ASSERT_TRUE(frame.ShowPrintPreview());
    frame.showNormal();
    frame.resize(900, 1200);
    Click(frame, ID_PREVIEW_NEXT);
    Turn();
    QPrintPreviewWidget* preview = frame.GetPreview()->PreviewWidget();
    ASSERT_EQ(preview->currentPage(), 2);
    const QImage shown = preview->grab().toImage();
    const double previewShare = Spo2RowShare(shown, QStringLiteral("tx41_trend_preview"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.file(QStringLiteral("trend.pdf")));
    ASSERT_EQ(PrintViewOnPrinter(frame.GetView(), &printer), 2);
    Click(frame, ID_PREVIEW_CLOSE);
    const QString png = home.file(QStringLiteral("trend"));
    vtest::PopplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                      QStringLiteral("2"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                                      QStringLiteral("-scale-to"), QString::number(shown.height()),
                                                      printer.outputFileName(), png});
    const QImage printed(png + QStringLiteral(".png"));
    ASSERT_FALSE(printed.isNull());
    const double pdfShare = Spo2RowShare(printed, QStringLiteral("tx41_trend_pdf"));
    // A night of normal saturation: the trace runs all the way down.
    EXPECT_GT(pdfShare, 0.7);
    EXPECT_GT(previewShare, 0.7);
    EXPECT_NEAR(previewShare, pdfShare, 0.1);
}
