#include <gtest/gtest.h>

#include <QFileInfo>

#include <QDir>
#include <QImage>

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/report_library_app.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

// An item with a rectangle and a ruler, for the mapping functions.
class Placed : public DrawItem {
public:
    Placed(const ViewParams* view, const RulerRecord* ruler, int x, int y, int w, int h) {
        SetSource(view);
        SetContext(ruler);
        SetRect(x, y, w, h);
    }
};

class DrawResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        view.PixelsPerMm = 4.0;
        // Sides counted 1 to 4: left, right, top, bottom.
        ruler.RulerB.SmallVal = 0, ruler.RulerB.LargeVal = 100;
        ruler.RulerT.SmallVal = 0, ruler.RulerT.LargeVal = 50;
        ruler.RulerL.SmallVal = 100, ruler.RulerL.LargeVal = 0;
        ruler.RulerR.SmallVal = 0, ruler.RulerR.LargeVal = 10;
    }
    ReportLibraryApp app;
    ViewParams view;
    RulerRecord ruler;
};

TEST_F(DrawResourcesTest, PointsMapByTheirDependenceValues) {
    struct Case {
        int scale, ruler, kind;
        PointF in;
        QPointF out;
    };
    // Item at (50, 200), 200 x 100 pixels.
    for (const Case& c : {
             Case{0, 0, 0, {10, 5}, {90, 220}},      // millimetres: 4 px each, from the corner
             Case{1, 0, 0, {25, 50}, {100, 250}},    // bottom ruler 0..100 across, left ruler 100..0 down
             Case{1, 3, 0, {25, 5}, {150, 250}},     // top ruler 0..50, right ruler 0..10
             Case{2, 0, 0, {3, 4}, {53, 204}},       // device pixels from the corner
             Case{0, 0, 2, {10, 5}, {40, 20}},       // kind 2: relative to the corner
             Case{1, 0, 2, {25, 50}, {50, -50}},     // kind 2 on rulers: relative to where 0, 0 lands
             Case{1, 7, 0, {25, 50}, {0, 0}},        // no such ruler pair: nothing mapped
         }) {
        FigureCommon base;
        if (c.kind == 0) base.ScaleDependLT = c.scale, base.RulerDependLT = c.ruler;
        else base.ScaleDependOffset = c.scale, base.RulerDependOffset = c.ruler;
        const Placed item(&view, &ruler, 50, 200, 200, 100);
        std::vector<QPointF> out;
        EXPECT_EQ(MapPoints(&out, {c.in}, base, c.kind, item), 0);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.out) << c.scale << " " << c.ruler << " " << c.kind;
    }
    // The two edge cases of the drawing rules.
    const Placed corner(&view, &ruler, 100, 200, 10, 10);
    std::vector<QPointF> out;
    MapPoints(&out, {{10, 5}}, FigureCommon(), 0, corner);
    EXPECT_EQ(out[0], QPointF(140, 220));
    MapPoints(&out, {}, FigureCommon(), 0, corner);
    EXPECT_TRUE(out.empty());
}

TEST_F(DrawResourcesTest, RectanglesTakeTheirCornerAndSizeFromTheDependenceValues) {
    const Placed item(&view, &ruler, 50, 200, 200, 100);
    struct Case {
        int rulerLT, scaleLT, rulerSize, scaleSize;
        QRectF out;
    };
    for (const Case& c : {
             Case{2, 0, 0, 0, {50 + 4, 200 + 8, 12, 16}},       // top-left corner, millimetres
             Case{0, 0, 0, 0, {50 + 4, 300 + 8, 12, 16}},       // bottom-left corner
             Case{3, 0, 0, 0, {250 + 4, 200 + 8, 12, 16}},      // top-right corner
             Case{2, 0, 0, 2, {54, 208, 3, 4}},                 // size in device pixels
             Case{0, 1, 0, 1, {52, 298, 6, 4}},                  // ruler position (sides 4, 1) and size
         }) {
        FigureCommon base;
        base.RulerDependLT = c.rulerLT, base.ScaleDependLT = c.scaleLT;
        base.RulerDependSize = c.rulerSize, base.ScaleDependSize = c.scaleSize;
        QRectF out;
        EXPECT_EQ(MapRect(&out, 1, 2, 3, -4, base, item), 0);
        EXPECT_EQ(out, c.out) << c.rulerLT << " " << c.scaleLT << " " << c.scaleSize;
    }
}

TEST_F(DrawResourcesTest, PensAndBrushesFollowTheirRecords) {
    Placed item(&view, &ruler, 0, 0, 100, 50);
    BrushRecord brush;
    for (const int type : {-1, 2, 4}) {
        brush.Type = type;
        EXPECT_EQ(CreateBrush(brush, item), nullptr) << type;
    }
    brush.Type = 1;
    brush.HatchStyle = 4;
    ASSERT_NE(CreateBrush(brush, item), nullptr);
    EXPECT_EQ(CreateBrush(brush, item)->GetKind(), gdiplus::Brush::Hatch);
    brush.Type = 3;
    brush.LineGBrushInfo.Type = 0;
    brush.LineGBrushInfo.EndPtX = 10;  // 40 px from the corner
    const auto gradient = CreateBrush(brush, item);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->End(), QPointF(40, 0));

    PenRecord pen;
    pen.PenBrush.Type = 0;
    pen.Width = 0.5;
    pen.Type = 3;
    EXPECT_EQ(CreatePen(pen, item), nullptr);
    pen.Type = 1;
    struct Case {
        int mode;
        double width;
    };
    view.RealParam = 4.0;
    for (const Case& c : {Case{1, 0.5}, Case{0, 0.5}, Case{3, 2.0}, Case{5, 2.0}}) {
        view.MeasureUnit = c.mode;
        const auto p = CreatePen(pen, item);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->Width(), c.width) << c.mode;
    }
    pen.PenBrush.Type = -1;  // a pen with nothing to paint with
    EXPECT_EQ(CreatePen(pen, item), nullptr);

    FontRecord font;
    font.Size = 10;
    view.PenWidthFactor = 2.0;
    view.MeasureUnit = 4;
    EXPECT_DOUBLE_EQ(CreateFont(font, item)->Size(), 20.0);
    view.PenWidthFactor = 0.5;  // never below the record's size
    EXPECT_DOUBLE_EQ(CreateFont(font, item)->Size(), 10.0);
    view.MeasureUnit = 1;
    view.PenWidthFactor = 2.0;
    EXPECT_DOUBLE_EQ(CreateFont(font, item)->Size(), 10.0);
}

TEST_F(DrawResourcesTest, StringFormatsCarryARotationOnlyWhenAsked) {
    TextFormat align;
    align.AlignH = 2;
    align.AlignV = 1;
    align.Format = 0x1000;
    std::unique_ptr<gdiplus::StringFormat> format;
    std::unique_ptr<gdiplus::Matrix> rotation;
    ASSERT_TRUE(CreateStringFormat(align, &format, &rotation));
    EXPECT_EQ(format->alignment, 2);
    EXPECT_EQ(format->lineAlignment, 1);
    EXPECT_EQ(format->flags, 0x1000);
    EXPECT_EQ(rotation, nullptr);
    align.Rotate = 1;
    align.RotDegree = 90;
    ASSERT_TRUE(CreateStringFormat(align, &format, &rotation));
    ASSERT_NE(rotation, nullptr);
    const QPointF p = rotation->Map(QPointF(1, 0));
    EXPECT_NEAR(p.x(), 0.0, 1e-9);
    EXPECT_NEAR(p.y(), 1.0, 1e-9);  // clockwise on a y-down page
}

TEST_F(DrawResourcesTest, ComplexFiguresBecomePathsAndRegions) {
    const Placed item(&view, &ruler, 0, 0, 400, 400);
    ComplexData data;
    RectData a, b;
    a.Base.CtrlID.GUID = "a";
    a.Base.RulerDependLT = 2;
    a.Rect = {0, 0, 10, 10};  // 0..40 px
    b.Base.CtrlID.GUID = "b";
    b.Base.RulerDependLT = 2;
    b.Base.GroupFlag = 1;
    b.Rect = {5, 0, 10, 10};  // 20..60 px
    data.DrawRectangle = {a, b};
    ActItem first, second, unknown;
    first.ID.CtrlType = 0, first.ID.GUID = "a", first.ActType = 2;
    second.ID.CtrlType = 0, second.ID.GUID = "b", second.ActType = 3;
    unknown.ID.CtrlType = 0, unknown.ID.GUID = "zz", unknown.ActType = 1;
    data.Order = {first, second, unknown};  // the last path is never finished
    std::vector<TaggedPath> paths;
    BuildComplexPaths(&paths, data, item);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].ActType, 2);
    EXPECT_EQ(paths[0].Path.Bounds(), QRectF(0, 0, 60, 40));

    // Regions from the actions' own shapes: a, then b excluded from it.
    gdiplus::Region region;
    first.ActType = 0;
    data.Order = {first, second};
    BuildFigureRegion(&region, data, item);
    EXPECT_TRUE(region.Contains(QPointF(10, 10)));
    EXPECT_FALSE(region.Contains(QPointF(30, 10)));

    UnionData u;
    data.Base.CtrlID.GUID = "c1";
    u.DataList = {data};
    ActItem use;
    use.ID.GUID = "c1";
    use.ActType = 1;
    ActItem missing = use;
    missing.ID.GUID = "nobody";
    u.ActList = {missing, use};
    gdiplus::Region all;
    CombineUnionRegion(&all, u, item);
    EXPECT_TRUE(all.Contains(QPointF(10, 10)));
    EXPECT_FALSE(all.Contains(QPointF(50, 10)));
}

TEST_F(DrawResourcesTest, ImagePathsLieUnderTheBaseFolder) {
    vtest::TempDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Image"));
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(home.file("Image/logo.png")));
    const QByteArray old = qgetenv("VANTORIX_HOME");
    qputenv("VANTORIX_HOME", home.path().toUtf8());
    std::unique_ptr<gdiplus::Image> image;
    EXPECT_EQ(LoadImageFile(&image, ".\\Image\\logo.png"), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLastStatus(), gdiplus::Ok);
    EXPECT_EQ(image->Width(), 8);
    LoadImageFile(&image, home.file("Image/logo.png"));  // a full path as it stands
    EXPECT_EQ(image->Width(), 8);
    LoadImageFile(&image, "Image/logo.png");  // relative without the full stop: under the base folder too
    EXPECT_EQ(image->GetLastStatus(), gdiplus::Ok);
    LoadImageFile(&image, "..\\" + QFileInfo(home.path()).fileName() + "\\Image\\logo.png");  // inside, by a detour
    EXPECT_EQ(image->GetLastStatus(), gdiplus::Ok);
    LoadImageFile(&image, "/etc/passwd");  // outside: refused, never opened
    EXPECT_NE(image->GetLastStatus(), gdiplus::Ok);
    LoadImageFile(&image, ".\\Image\\chart.emf");  // metafiles draw nothing
    EXPECT_TRUE(image->IsNull());
    LoadImageFile(&image, QString());
    EXPECT_EQ(image, nullptr);
    qputenv("VANTORIX_HOME", old);
}

}  // namespace
