#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Folvane/src/background_item.h"
#include "Folvane/src/border_item.h"
#include "Folvane/src/content_item.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/report_library_app.h"
#include "engine/file_dir_object.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/pdf/pdf_lib.h"
#include "tests/Folvane/recording_device.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

PenRecord SolidPen(std::uint32_t argb, int type = 0) {
    PenRecord p;
    p.Type = type;
    p.PenBrush.Type = 0;
    p.PenBrush.ForeColor = argb;
    return p;
}

class FixedItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        view.PixelsPerMm = 4.0;
        view.MeasureUnit = 1;
    }
    // Draws the item on a recording device.
    std::vector<ftest::PaintOp> Paint(DrawItem& item) {
        ftest::RecordingDevice device;
        QPainter painter(&device);
        gdiplus::Graphics g(&painter);
        EXPECT_EQ(item.DrawGdiplus(&g), 0);
        painter.end();
        return device.Ops();
    }
    // Runs a PDF draw inside a page and gives the calls it made.
    std::vector<QString> PdfCalls(DrawItem& item, int* answer) {
        pdf::PdfLib lib;
        std::vector<QString> calls;
        EXPECT_EQ(lib.BeginDocument(dir.file("i.pdf"), ""), 1);
        lib.SetOption("topdown=true");
        lib.BeginPage(400, 400, "");
        lib.SetTrace([&](const QString& api, const QString& options) { calls.push_back(api + (options.isEmpty() ? "" : " " + options)); });
        PdfContext pdf(&lib);
        *answer = item.DrawPdf(&pdf);
        EXPECT_EQ(lib.SaveDepth(), 0);
        lib.SetTrace(nullptr);
        lib.EndPage("");
        lib.EndDocument("");
        return calls;
    }
    ReportLibraryApp app;
    ViewParams view;
    vtest::TempDir dir;
};

TEST_F(FixedItemsTest, BackgroundGridLinesFallOnTheNearestPixel) {
    EXPECT_EQ(GdiBackgroundItem::GridOffsets(10, 100, 4), (std::vector<int>{35, 60, 85}));
    EXPECT_EQ(GdiBackgroundItem::GridOffsets(0, 100, 3), (std::vector<int>{33, 67}));
    EXPECT_TRUE(GdiBackgroundItem::GridOffsets(0, 100, 1).empty());
    EXPECT_TRUE(GdiBackgroundItem::GridOffsets(0, 100, 0).empty());
    EXPECT_TRUE(GdiBackgroundItem::GridOffsets(0, 100, -5).empty());

    BkRecord bk;
    bk.BkBrush.Type = 0;
    bk.BkBrush.ForeColor = 0xFF112233;
    bk.HPen = SolidPen(0xFFFF0000);
    bk.VPen = SolidPen(0xFF0000FF);
    bk.Data.HLineNUM = 4;
    bk.Data.VLineNUM = 2;
    GdiBackgroundItem item;
    item.SetSource(&view);
    item.SetRecord(&bk);
    item.SetRect(10, 20, 100, 50);
    const auto ops = Paint(item);
    ASSERT_EQ(ops.size(), 5u);  // the fill, three columns, one row
    EXPECT_EQ(ops[0].kind, "fill");
    EXPECT_EQ(ops[0].bounds, QRectF(10, 20, 100, 50));
    EXPECT_EQ(ops[1].colour, QColor(255, 0, 0));
    EXPECT_EQ(ops[1].bounds.left(), 35);
    EXPECT_EQ(ops[4].colour, QColor(0, 0, 255));
    EXPECT_EQ(ops[4].bounds.top(), 45);

    // A brush that fills nothing and no record at all.
    bk.BkBrush.Type = 2;
    EXPECT_EQ(Paint(item).size(), 4u);
    GdiBackgroundItem unbound;
    EXPECT_TRUE(Paint(unbound).empty());
    EXPECT_EQ(unbound.Prepare(), 0);
}

TEST_F(FixedItemsTest, BackgroundPictureIsStretchedOnScreenAndFittedOnPdf) {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(dir.file("pic.png")));
    BkRecord bk;
    bk.Data.ImagePath = dir.file("pic.png");
    // Pictures are read from inside the base folder only.
    if (auto* files = dynamic_cast<engine::FileDirObject*>(g_pFileDirObject)) files->SetBaseFolder(dir.path());
    PdfBackgroundItem item;
    item.SetSource(&view);
    item.SetRecord(&bk);
    item.SetRect(10, 20, 100, 100);
    ASSERT_NE(item.Picture(), nullptr);
    const auto ops = Paint(item);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, "image");
    EXPECT_EQ(ops[0].bounds, QRectF(11, 21, 98, 98));
    int answer = -1;
    const auto calls = PdfCalls(item, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "fit_image boxsize={100.000000 100.000000} position=center fitmethod=entire"),
              calls.end());
    EXPECT_EQ(calls.back(), "restore");

    bk.Data.ImagePath.clear();
    item.SetRect(10, 20, 100, 100);
    EXPECT_EQ(item.Picture(), nullptr);
    EXPECT_TRUE(Paint(item).empty());
}

TEST_F(FixedItemsTest, GradientBackgroundOnPdfClipsTheRestOfTheItem) {
    BkRecord bk;
    bk.BkBrush.Type = 3;
    bk.BkBrush.ForeColor = 0xFFFFFFFF;
    bk.BkBrush.BackColor = 0xFF00FF00;
    bk.BkBrush.LineGBrushInfo.Type = 2;
    bk.BkBrush.LineGBrushInfo.Degree = 90;
    bk.HPen = SolidPen(0xFF808080);
    bk.Data.HLineNUM = 2;
    PdfBackgroundItem item;
    item.SetSource(&view);
    item.SetRecord(&bk);
    item.SetRect(10, 20, 100, 50);
    int answer = -1;
    std::vector<QString> calls = PdfCalls(item, &answer);
    EXPECT_EQ(answer, 0);
    std::vector<QString> names;
    for (const QString& c : calls) names.push_back(c.section(' ', 0, 0));
    const std::vector<QString> expected{"save", "create_gstate", "set_graphics_option", "shading", "rect", "clip",
                                        "shfill", "create_gstate", "set_graphics_option", "moveto", "lineto", "stroke",
                                        "restore"};
    EXPECT_EQ(names, expected);

    // A solid brush fills without a clip; a hatch brush sets no colour and fills nothing.
    bk.BkBrush.Type = 0;
    calls = PdfCalls(item, &answer);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fill"), calls.end());
    bk.BkBrush.Type = 1;
    calls = PdfCalls(item, &answer);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "fill"), calls.end());
}

TEST_F(FixedItemsTest, BorderSidesRunLeftTopRightBottomOnTheOuterEdges) {
    BorderRecord border;
    border.BorderL = SolidPen(0xFF000001);
    border.BorderT = SolidPen(0xFF000002);
    border.BorderR = SolidPen(0xFF000003);
    border.BorderB = SolidPen(0xFF000004);
    PdfBorderItem item;
    item.SetSource(&view);
    item.SetRecord(&border);
    item.SetRect(10, 20, 100, 50);
    const auto sides = item.Sides();
    EXPECT_EQ(sides[0].Line, QLineF(10, 20, 10, 70));
    EXPECT_EQ(sides[1].Line, QLineF(10, 20, 110, 20));
    EXPECT_EQ(sides[2].Line, QLineF(110, 20, 110, 70));
    EXPECT_EQ(sides[3].Line, QLineF(10, 70, 110, 70));
    auto ops = Paint(item);
    ASSERT_EQ(ops.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ops[static_cast<size_t>(i)].colour.blue(), i + 1);

    // A pen the drawing tools refuse leaves only its side out, on both outputs.
    border.BorderT.Type = 3;
    ops = Paint(item);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1].colour.blue(), 3);
    // The PDF twin refuses only unset pens (Type -1), so the side is drawn there.
    int answer = -1;
    auto calls = PdfCalls(item, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stroke"), 4);
    border.BorderT.Type = -1;
    calls = PdfCalls(item, &answer);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stroke"), 3);

    // A zero width: left and right on one x, top and bottom of length zero, all four drawn.
    border.BorderT.Type = 0;
    item.SetRect(10, 20, 0, 50);
    EXPECT_EQ(item.Sides()[0].Line.x1(), item.Sides()[2].Line.x1());
    EXPECT_EQ(item.Sides()[1].Line.length(), 0.0);
    calls = PdfCalls(item, &answer);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stroke"), 4);
}

TEST_F(FixedItemsTest, ContentTextOnScreenAndAsAPdfFlow) {
    EXPECT_EQ(GdiContentItem::RotatedLayout(10, 10, 100, 20), QRectF(-10, -50, 20, 100));
    ContentRecord content;
    content.Data.Text = "Hello";
    content.Font.FtName = "Arial";
    content.Font.Size = 12;
    content.Font.PenBrush.Type = 0;
    content.Font.PenBrush.ForeColor = 0xFF00FF00;
    PdfContentItem item;
    item.SetSource(&view);
    item.SetRecord(&content);
    item.SetRect(10, 10, 100, 20);
    EXPECT_EQ(item.CachedText(), "Hello");
    auto ops = Paint(item);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, "text");
    EXPECT_EQ(ops[0].colour, QColor(0, 255, 0));

    // Rotated: a filled outline around the rectangle's centre, taller than wide.
    content.TAlign.Rotate = 1;
    content.TAlign.RotDegree = 90;
    content.TAlign.AlignH = 1;
    content.TAlign.AlignV = 1;
    item.SetRect(10, 10, 20, 100);  // the text runs along the height
    ops = Paint(item);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, "fill");
    EXPECT_GT(ops[0].bounds.height(), ops[0].bounds.width());
    EXPECT_NEAR(ops[0].bounds.center().x(), 20, 6);
    EXPECT_NEAR(ops[0].bounds.center().y(), 60, 3);
    item.SetRect(10, 10, 100, 20);
    view.PenWidthFactor = 0.5;
    EXPECT_DOUBLE_EQ(item.RotatedEmSize(), 12 * kPointsToPixels);
    view.PenWidthFactor = 2.0;
    EXPECT_DOUBLE_EQ(item.RotatedEmSize(), 24 * kPointsToPixels);

    // PDF: the box is inset by a ninth of the size in pixels, or empty when too narrow.
    const double p = 12 * kPointsToPixels / 9;
    EXPECT_NEAR(item.FlowBox().x(), 10 + p, 1e-9);
    EXPECT_NEAR(item.FlowBox().width(), 100 - 2 * p, 1e-9);
    int answer = -1;
    auto calls = PdfCalls(item, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("create_textflow fontname={Arial}"); }),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "fit_textflow verticalalign=center firstlinedist=capheight lastlinedist=descender orientate=east"),
              calls.end());
    item.SetRect(10, 10, 3, 20);
    EXPECT_EQ(item.FlowBox(), QRectF(0, 0, 0, 0));

    // No colour to draw with: nothing drawn, still 0; an empty text draws nothing.
    content.Font.PenBrush.Type = -1;
    EXPECT_TRUE(Paint(item).empty());
    calls = PdfCalls(item, &answer);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(calls, (std::vector<QString>{"save", "restore"}));
    content.Font.PenBrush.Type = 0;
    content.Data.Text.clear();
    content.TAlign.Rotate = 0;
    item.SetRect(10, 10, 100, 20);
    EXPECT_TRUE(Paint(item).empty());
}

TEST_F(FixedItemsTest, PdfErrorsInsideAnItemAnswerOneAndLeaveNoStateOpen) {
    BorderRecord border;
    border.BorderL = SolidPen(0xFF000000);
    PdfBorderItem item;
    item.SetRecord(&border);
    item.SetRect(0, 0, 10, 10);
    pdf::PdfLib lib;
    ASSERT_EQ(lib.BeginDocument(dir.file("e.pdf"), ""), 1);
    PdfContext pdf(&lib);
    EXPECT_EQ(item.DrawPdf(&pdf), 1);  // no page: the save itself fails
    lib.BeginPage(50, 50, "");
    // The library failing half-way through the item (after its save and a path).
    lib.SetTrace([](const QString& api, const QString&) {
        if (api == "stroke") throw pdf::PdfError(9999, "disk full", "stroke");
    });
    EXPECT_EQ(item.DrawPdf(&pdf), 1);
    EXPECT_EQ(lib.SaveDepth(), 0);
    lib.SetTrace(nullptr);
    EXPECT_EQ(item.DrawPdf(&pdf), 0);
    PdfContext none(nullptr);
    EXPECT_EQ(item.DrawPdf(&none), 1);
}

}  // namespace
