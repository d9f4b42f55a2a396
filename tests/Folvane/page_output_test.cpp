#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QFileInfo>
#include <QPainter>

#include "Folvane/src/graphics_draw_context.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "platform/gdiplus/gdiplus.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

const QString kTemplate = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/render_report.rptf");

class PageOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        library = new ReportLibrary;
        library->SetTemplatePath(kTemplate);
        library->LoadTemplate();
        ASSERT_TRUE(library->LastError().isEmpty()) << library->LastError().toStdString();
        PageInfoRecord setup;
        library->GetPageInfo(&setup);
        setup.Mask = 0xFF;
        library->SetPageInfo(&setup);
        Show(1, 1.0);
    }
    void TearDown() override { library->ObjectRelease(); }
    // Lays the pages out at 96 dpi in a drawing mode and zoom.
    void Show(int mode, double zoom) {
        ViewParams view;
        view.UpdateFlags = kViewMode | kViewOrigin | kViewReplace | kViewScreenGeometry;
        view.MeasureUnit = mode;
        view.PixelsPerMmH = view.PixelsPerMm = kScreenPixelsPerMm;
        view.Zoom = zoom;
        library->SetViewParams(&view);
        library->UpdateView();
    }
    int Save(int format, const QString& path, int page = 0, int w = -1, int h = -1) {
        PageImageRequest request;
        request.PageIndex = page;
        request.Format = format;
        request.Width = w;
        request.Height = h;
        request.Path = path;
        return library->SavePageImage(&request);
    }

    ReportLibraryApp app;
    ReportLibrary* library = nullptr;
    vtest::TempDir dir;
};

bool Near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST_F(PageOutputTest, PageImagesShowTheControlsWhereTheTemplatePutsThem) {
    const QString path = dir.file("page1.png");
    ASSERT_EQ(Save(kImagePng, path), 0);
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(794, 1123));
    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    for (const Probe& p : {Probe{230, 80, qRgb(0xCC, 0xE0, 0xFF), "header cell background"},
                           Probe{230, 120, qRgb(255, 255, 255), "plain cell"},
                           Probe{76, 340, qRgb(0, 0, 255), "chart's left border"},
                           Probe{150, 233, qRgb(255, 255, 255), "gradient top"},
                           Probe{150, 449, qRgb(0xB8, 0xE6, 0xB8), "gradient bottom"},
                           Probe{600, 900, qRgb(255, 255, 255), "empty paper"}})
        EXPECT_TRUE(Near(image.pixel(p.x, p.y), p.colour))
            << p.what << ": " << std::hex << image.pixel(p.x, p.y);
    // The left margin line: one pixel column, where the content rectangle begins.
    EXPECT_TRUE(Near(image.pixel(57, 600), qRgb(0x99, 0x99, 0x99))) << std::hex << image.pixel(57, 600);
    EXPECT_EQ(image.pixel(55, 600), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(52, 600), qRgb(255, 255, 255));
    // The hatch chart shows both of its colours.
    int fore = 0, back = 0;
    for (int x = 90; x < 160; ++x) {
        fore += Near(image.pixel(x, 520), qRgb(0xFF, 0x80, 0x00), 40) ? 1 : 0;
        back += Near(image.pixel(x, 520), qRgb(0xFF, 0xF0, 0xE0), 10) ? 1 : 0;
    }
    EXPECT_GT(fore, 3);
    EXPECT_GT(back, 20);
    // Text is drawn: the header cell holds dark pixels where its words are.
    int dark = 0;
    for (int y = 80; y < 100; ++y)
        for (int x = 78; x < 140; ++x) dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 30);
}

TEST_F(PageOutputTest, EveryFormatIsWrittenAndOthersAreRefused) {
    struct Case {
        int format;
        const char* name;
        const char* readAs;
    };
    for (const Case& c : {Case{kImageJpeg, "p.jpg", "jpeg"}, Case{kImageGif, "p.gif", "gif"},
                          Case{kImageTiff, "p.tif", "tiff"}, Case{kImagePng, "p.png", "png"},
                          Case{kImageBmp, "p.bmp", "bmp"}}) {
        const QString path = dir.file(c.name);
        ASSERT_EQ(Save(c.format, path, 1), 0) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.readAs)) << c.name;
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(794, 1123)) << c.name;
        EXPECT_TRUE(Near(image.pixel(300, 100), qRgb(0xEE, 0xEE, 0xEE), 30)) << c.name;  // page 2's grey box
    }
    EXPECT_EQ(Save(7, dir.file("p.xxx")), 1);
    EXPECT_FALSE(QFile::exists(dir.file("p.xxx")));
    EXPECT_EQ(Save(kImagePng, dir.file("p.png"), 2), 9);
    EXPECT_EQ(Save(kImagePng, dir.file("p.png"), -1), 9);
    EXPECT_EQ(Save(kImagePng, dir.file("missing/p.png")), 1);
    // An asked-for size; the page is drawn unscaled into it.
    ASSERT_EQ(Save(kImagePng, dir.file("small.png"), 0, 400, 300), 0);
    const QImage small(dir.file("small.png"));
    EXPECT_EQ(small.size(), QSize(400, 300));
    EXPECT_TRUE(Near(small.pixel(230, 80), qRgb(0xCC, 0xE0, 0xFF)));
}

TEST_F(PageOutputTest, DrawingAPageOnScreenFollowsTheZoomAndTheMode) {
    Show(0, 0.5);
    ViewParams view;
    view.UpdateFlags = kViewClip;
    view.ClipX = 0, view.ClipY = 0, view.ClipWidth = 2000, view.ClipHeight = 2000;
    library->SetViewParams(&view);
    library->UpdateView();
    QImage image(600, 700, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        gdiplus::Graphics g(&painter);
        GraphicsDrawContext dc(&g, nullptr);
        EXPECT_EQ(library->DrawPage(0, &dc), 0);
        EXPECT_EQ(library->DrawPage(5, &dc), 9);
    }
    // The page sits at its place on the view, half size, on white paper.
    const QPoint origin = library->Pages()[0]->Position();
    const QPoint cell = origin + QPoint(115, 40);
    EXPECT_TRUE(Near(image.pixel(cell), qRgb(0xCC, 0xE0, 0xFF))) << std::hex << image.pixel(cell);
    EXPECT_TRUE(Near(image.pixel(origin + QPoint(300, 450)), qRgb(255, 255, 255)));
}

TEST_F(PageOutputTest, TheEditingViewAddsOutlinesLabelsAndDefaultMarginPens) {
    Show(0, 1.0);
    const QString path = dir.file("editing.png");
    ASSERT_EQ(Save(kImagePng, path), 0);
    const QImage image(path);
    if (qEnvironmentVariableIsSet("VANTORIX_KEEP_PNG")) image.save(qEnvironmentVariable("VANTORIX_KEEP_PNG"));
    // Magenta id labels and grey dashed outlines appear only in this mode.
    int magenta = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 794; ++x) magenta += Near(image.pixel(x, y), qRgb(255, 0, 255), 60) ? 1 : 0;
    EXPECT_GT(magenta, 10);
    ASSERT_EQ(Save(kImagePng, dir.file("preview.png")), 0);  // still mode 0 until shown again
    Show(1, 1.0);
    ASSERT_EQ(Save(kImagePng, dir.file("preview.png")), 0);
    const QImage preview(dir.file("preview.png"));
    int previewMagenta = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 794; ++x) previewMagenta += Near(preview.pixel(x, y), qRgb(255, 0, 255), 60) ? 1 : 0;
    EXPECT_EQ(previewMagenta, 0);
}

// A render list that notes the masks it is drawn with.
class MaskLog : public PdfRenderList {
public:
    explicit MaskLog(std::vector<int>* log) : m_log(log) {}
    int DrawGroups(PdfContext*, const int* mask) override {
        m_log->push_back(mask != nullptr ? *mask : -1);
        return 0;
    }

private:
    std::vector<int>* m_log;
};

TEST_F(PageOutputTest, GridCellsWritePdfInTwoPassesLikeTheScreen) {
    ReportPage& page = *library->Pages()[0];
    auto* grid = dynamic_cast<ContainerControl*>(page.Children()[0].get());
    ASSERT_NE(grid, nullptr);
    std::vector<int> log;
    for (const auto& cell : grid->Children()) cell->SetRenderers(nullptr, std::make_unique<MaskLog>(&log));
    EXPECT_EQ(grid->DrawPdfPartsAll(nullptr), 0);
    ASSERT_EQ(log.size(), 12u);  // six cells, twice
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(log[i], 0x31 & 0x1F);
    for (size_t i = 6; i < 12; ++i) EXPECT_EQ(log[i], 0x31 & 0xE0);
}

TEST_F(PageOutputTest, PdfExportWritesEveryPageOrNothing) {
    const QString path = dir.file("report.pdf");
    ASSERT_EQ(library->ExportPdf(path), 0) << library->LastError().toStdString();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    pdf.close();

    EXPECT_EQ(library->ExportPdf(dir.file("missing/report.pdf")), 1);
    EXPECT_FALSE(QFile::exists(dir.file("missing/report.pdf")));
    EXPECT_FALSE(library->LastError().isEmpty());

    // A text the PDF layer cannot set (a font without a name) ends the export; the old file stays.
    ContentRecord content;
    CtrlRef ref;
    ref.group = 1;
    ref.id = 7;
    ref.child = -1;  // the chart itself
    ASSERT_EQ(library->GetContent(&ref, &content), 0);
    content.Font.Mask = 0x01;
    content.Font.FtName.clear();
    ASSERT_EQ(library->SetContent(&ref, &content), 0);
    const qint64 size = QFileInfo(path).size();
    EXPECT_EQ(library->ExportPdf(path), 1);
    EXPECT_TRUE(library->LastError().contains("font", Qt::CaseInsensitive)) << library->LastError().toStdString();
    EXPECT_EQ(QFileInfo(path).size(), size);
}

}  // namespace
