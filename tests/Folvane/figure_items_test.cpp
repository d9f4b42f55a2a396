// The figure items on both outputs: the screen side on a recording device or
// an image, the PDF side through the PDF layer's call trace and the pdftoppm
// raster of the page it wrote.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <functional>

#include "Folvane/src/arc_item.h"
#include "Folvane/src/auto_wave_item.h"
#include "Folvane/src/bezier_item.h"
#include "Folvane/src/complex_item.h"
#include "Folvane/src/curve_items.h"
#include "Folvane/src/flow_text_item.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/histo_item.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/pdf_options.h"
#include "Folvane/src/pie_items.h"
#include "Folvane/src/poly_items.h"
#include "Folvane/src/rectangle_item.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/ruler_item.h"
#include "Folvane/src/union_region_item.h"
#include "engine/file_dir_object.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/pdf/pdf_lib.h"
#include "tests/Folvane/recording_device.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

BrushRecord Solid(std::uint32_t argb) {
    BrushRecord b;
    b.Type = 0;
    b.ForeColor = argb;
    return b;
}

PenRecord Pen(std::uint32_t argb, double width = 1.0) {
    PenRecord p;
    p.Type = 0;
    p.Width = width;
    p.PenBrush = Solid(argb);
    return p;
}

FigureCommon TopLeft(const char* guid, int groupFlag = 0) {
    FigureCommon b;
    b.CtrlID.GUID = QString::fromLatin1(guid);
    b.RulerDependLT = 2;
    b.RulerDependSize = 2;
    b.GroupFlag = groupFlag;
    return b;
}

PointList Pts(std::initializer_list<PointF> p) { return PointList(p); }

// One PDF page of 200 x 200 points (top-down) with a trace of every call.
class PdfPage {
public:
    explicit PdfPage(const vtest::TempDir& dir, const char* name = "page.pdf") : m_path(dir.file(name)), m_context(&m_lib) {
        m_lib.SetTrace([this](const QString& api, const QString& options) { calls.push_back({api, options}); });
        EXPECT_EQ(m_lib.BeginDocument(m_path, QString()), 1);
        LoadPdfDefaultFonts(&m_context);
        m_lib.SetOption(QStringLiteral("topdown=true"));
        m_lib.BeginPage(200, 200, QString());
        calls.clear();
    }
    PdfContext* Context() { return &m_context; }
    pdf::PdfLib& Lib() { return m_lib; }
    // Ends the document and rasters it at 72 dpi: one pixel per point.
    QImage Raster() {
        m_lib.EndPage(QString());
        m_lib.EndDocument(QString());
        QProcess p;
        p.start("pdftoppm", {"-r", "72", "-png", "-singlefile", m_path, m_path + "-raster"});
        p.waitForFinished(60000);
        return QImage(m_path + "-raster.png");
    }
    std::vector<QString> Apis() const {
        std::vector<QString> a;
        for (const auto& c : calls) a.push_back(c.first);
        return a;
    }
    int Count(const char* api) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.first == api; }));
    }
    std::vector<QString> Options(const char* api) const {
        std::vector<QString> o;
        for (const auto& c : calls)
            if (c.first == api) o.push_back(c.second);
        return o;
    }
    std::vector<std::pair<QString, QString>> calls;

private:
    QString m_path;
    pdf::PdfLib m_lib;
    PdfContext m_context;
};

class FigureItems : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.InitInstance();
        view.PixelsPerMmH = view.PixelsPerMm = 1.0;  // one device pixel per millimetre
        view.MeasureUnit = 1;
    }
    void TearDown() override { m_app.ExitInstance(); }

    template <class Item, class Fig>
    void Bind(Item& item, const Fig& fig, QRect rect = QRect(0, 0, 200, 200)) {
        item.SetSource(&view);
        item.SetContext(&ruler);
        item.SetRecord(&fig);
        item.SetRect(rect.x(), rect.y(), rect.width(), rect.height());
        item.PreparePdf();
    }
    // What the screen item paints on a recording device, and the graphics status.
    template <class Item>
    std::pair<std::string, gdiplus::Status> Paint(Item& item, ftest::RecordingDevice& device) {
        QPainter painter(&device);
        gdiplus::Graphics g(&painter);
        item.DrawGdiplus(&g);
        return {device.Kinds(), g.GetLastStatus()};
    }
    template <class Item>
    QImage PaintImage(Item& item) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        gdiplus::Graphics g(&painter);
        item.DrawGdiplus(&g);
        return image;
    }

    ReportLibraryApp m_app;
    ViewParams view;
    RulerRecord ruler;
};

bool Near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(FigureItems, BezierChainsOfFourAndSevenPoints) {
    vtest::TempDir dir;
    LineFigure four;
    four.Pen = Pen(0xFF0000FF);
    four.Data.PtList = Pts({{10, 10}, {20, 0}, {30, 20}, {40, 10}});
    four.Data.Base = TopLeft("{B4}");
    PdfBezierItem a;
    Bind(a, four);
    PdfPage page(dir);
    EXPECT_EQ(a.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Apis(), (std::vector<QString>{"save", "create_gstate", "set_graphics_option", "moveto", "curveto", "stroke",
                                                 "restore"}));

    LineFigure seven = four;
    seven.Data.PtList = Pts({{10, 10}, {20, 0}, {30, 20}, {40, 10}, {50, 0}, {60, 20}, {70, 10}});
    seven.Data.OffSetList = Pts({{0, 0}, {0, 30}, {0, 60}});
    PdfBezierItem b;
    Bind(b, seven);
    page.calls.clear();
    EXPECT_EQ(b.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Count("add_path_point"), 21);  // one path object per offset
    EXPECT_EQ(page.Options("draw_path"), std::vector<QString>(3, "stroke scale={1 -1}"));
    EXPECT_EQ(page.Count("delete_path"), 3);
    EXPECT_EQ(page.Count("curveto"), 0);

    // Other counts draw nothing, as on the screen, and are named; the document goes on.
    for (int n : {0, 5, 6}) {
        LineFigure bad = four;
        bad.Data.PtList.resize(static_cast<size_t>(n), PointF{5, 5});
        PdfBezierItem c;
        Bind(c, bad);
        page.calls.clear();
        const qsizetype skipped = page.Context()->Skipped().size();
        EXPECT_EQ(c.DrawPdf(page.Context()), 0) << n;
        EXPECT_EQ(page.Lib().SaveDepth(), 0) << n;
        EXPECT_EQ(page.Count("add_path_point") + page.Count("curveto"), 0) << n;
        ASSERT_EQ(page.Context()->Skipped().size(), skipped + 1) << n;
        EXPECT_TRUE(page.Context()->Skipped().last().contains(QStringLiteral("%1 points").arg(n))) << n;
    }
    // On screen the chain is handed over whatever its count; five points are refused there.
    LineFigure five = four;
    five.Data.PtList.push_back({50, 10});
    GdiBezierItem screen;
    Bind(screen, five);
    ftest::RecordingDevice device;
    EXPECT_NE(Paint(screen, device).second, gdiplus::Ok);
    GdiBezierItem fine;
    Bind(fine, seven);
    device.Clear();
    EXPECT_EQ(Paint(fine, device), (std::pair<std::string, gdiplus::Status>{"stroke stroke stroke", gdiplus::Ok}));
}

TEST_F(FigureItems, LinesAreSeparateSubpathsAndPolygonsNeedThreePoints) {
    vtest::TempDir dir;
    PdfPage page(dir);
    LineFigure line;
    line.Pen = Pen(0xFF000000);
    line.Data.PtList = Pts({{10, 10}, {50, 50}, {90, 10}});
    line.Data.Base = TopLeft("{L}");
    PdfPolylineItem l;
    Bind(l, line);
    l.DrawPdf(page.Context());
    EXPECT_EQ(page.Apis(),
              (std::vector<QString>{"save", "create_gstate", "set_graphics_option", "moveto", "lineto", "moveto", "lineto",
                                    "stroke", "restore"}));
    line.Data.PtList.resize(1);
    PdfPolylineItem one;
    Bind(one, line);
    page.calls.clear();
    EXPECT_EQ(one.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Count("stroke"), 0);

    PolyFigure poly;
    poly.Pen = Pen(0xFF000000);
    poly.Brush = Solid(0xFF00FF00);
    poly.Data.PtList = Pts({{10, 10}, {50, 50}});
    poly.Data.OffsetPtList = Pts({{0, 0}, {100, 0}, {0, 100}});
    poly.Data.Base = TopLeft("{P}");
    PdfPolygonItem two;
    Bind(two, poly);
    page.calls.clear();
    two.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fill") + page.Count("stroke"), 0);
    poly.Data.PtList.push_back({10, 50});
    PdfPolygonItem three;
    Bind(three, poly);
    page.calls.clear();
    three.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fill"), 3);
    EXPECT_EQ(page.Count("stroke"), 3);
    EXPECT_EQ(page.Count("closepath"), 6);
    EXPECT_EQ(three.GetRectF(), QRectF(10, 10, 40, 40));
}

TEST_F(FigureItems, RectangleWithAnImageStretchedOnScreenAndFittedInPdf) {
    vtest::TempDir dir;
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(QColor(0, 0, 255));
    ASSERT_TRUE(square.save(dir.file("logo.png")));
    if (auto* files = dynamic_cast<engine::FileDirObject*>(g_pFileDirObject)) files->SetBaseFolder(dir.path());
    RectFigure fig;
    fig.Pen = Pen(0xFF000000);
    fig.Brush = Solid(0xFFFF0000);
    fig.Data.Rect = {10, 20, 100, 50};
    fig.Data.ImagePath = QStringLiteral(".\\logo.png");
    fig.Data.Base = TopLeft("{R}");

    PdfRectangleItem item;
    Bind(item, fig);
    EXPECT_TRUE(item.HasImage());
    EXPECT_EQ(item.GetRectF(), QRectF(10, 20, 100, 50));
    PdfPage page(dir);
    EXPECT_EQ(item.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Options("fit_image"),
              std::vector<QString>{"boxsize={100.000000 50.000000} position=center fitmethod=entire"});
    const QImage pdf = page.Raster();
    ASSERT_FALSE(pdf.isNull());
    // The PDF rectangle is (10, 70, 100, 50) from its bottom corner: it covers y 20 to 70.
    EXPECT_TRUE(Near(pdf.pixelColor(15, 25), QColor(255, 0, 0)));   // fill beside the fitted image
    EXPECT_TRUE(Near(pdf.pixelColor(60, 45), QColor(0, 0, 255)));   // the image, 50 x 50, centred
    EXPECT_TRUE(Near(pdf.pixelColor(60, 15), Qt::white));
    EXPECT_TRUE(Near(pdf.pixelColor(60, 75), Qt::white));

    const QImage screen = PaintImage(item);
    EXPECT_TRUE(Near(screen.pixelColor(15, 25), QColor(0, 0, 255)));  // stretched over the whole rectangle
    EXPECT_TRUE(Near(screen.pixelColor(60, 45), QColor(0, 0, 255)));

    // Two offsets: both fills, then both images, then both frames.
    fig.Data.PtList = Pts({{0, 0}, {0, 80}});
    GdiRectangleItem twice;
    Bind(twice, fig);
    ftest::RecordingDevice device;
    const std::string kinds = Paint(twice, device).first;
    EXPECT_EQ(kinds.substr(0, 22), "fill fill image image ");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 's'), 2);  // two strokes
}

TEST_F(FigureItems, EllipseGradientsAreClippedShadingsInPdf) {
    vtest::TempDir dir;
    PdfPage page(dir);
    RectFigure fig;
    fig.Pen = Pen(0xFF000000);
    fig.Data.Rect = {20, 20, 120, 60};
    fig.Data.Base = TopLeft("{E}");
    fig.Brush.Type = 3;
    fig.Brush.ForeColor = 0xFF0000FF;
    fig.Brush.BackColor = 0xFFFFFFFF;
    fig.Brush.LineGBrushInfo.Type = 2;
    PdfEllipseItem gradient;
    Bind(gradient, fig);
    gradient.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("ellipse"), 2);
    EXPECT_EQ(page.Count("clip"), 1);
    EXPECT_EQ(page.Count("shfill"), 1);
    EXPECT_EQ(page.Count("fill"), 0);
    fig.Brush = Solid(0xFF00FF00);
    fig.Data.PtList = Pts({{0, 0}, {0, 70}, {0, 140}});
    fig.Data.Rect.RcHeight = 40;
    PdfEllipseItem solid;
    Bind(solid, fig);
    page.calls.clear();
    solid.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fill"), 3);
    EXPECT_EQ(page.Count("stroke"), 3);
    const QImage r = page.Raster();
    EXPECT_TRUE(Near(r.pixelColor(80, 40 + 70), QColor(0, 255, 0)));   // inside the second copy
    EXPECT_TRUE(Near(r.pixelColor(22, 22 + 70), Qt::white));            // clipped off at the corner
    // A gradient given by points moves with each copy.
    fig.Brush.Type = 3;
    fig.Brush.ForeColor = 0xFF0000FF;
    fig.Brush.BackColor = 0xFFFFFFFF;
    fig.Brush.LineGBrushInfo.Type = 0;
    fig.Brush.LineGBrushInfo.BgnPtY = 20;
    fig.Brush.LineGBrushInfo.EndPtY = 60;
    PdfPage shaded(dir, "shaded.pdf");
    PdfEllipseItem moved;
    Bind(moved, fig);
    moved.DrawPdf(shaded.Context());
    EXPECT_EQ(shaded.Count("shfill"), 3);
    const QImage g = shaded.Raster();
    for (int copy : {1, 2}) {
        const QColor first = g.pixelColor(80, 26), again = g.pixelColor(80, 26 + 70 * copy);
        EXPECT_TRUE(Near(first, again, 12)) << copy << " " << first.name().toStdString() << " " << again.name().toStdString();
    }
    EXPECT_LT(g.pixelColor(80, 26).red(), 200);  // the blue end of the gradient
    // A degenerate rectangle draws nothing on either side.
    fig.Data.Rect = {20, 20, 0, 60};
    PdfEllipseItem flat;
    Bind(flat, fig);
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(flat, device).first, "");
}

TEST_F(FigureItems, ComplexFiguresClipEvenOddAndShowTheHole) {
    vtest::TempDir dir;
    ComplexFigure fig;
    fig.Brush = Solid(0xFFFF0000);
    fig.Pen = Pen(0xFF000000);  // never drawn
    RectData outer, fill;
    outer.Rect = {40, 40, 120, 120};
    outer.Base = TopLeft("{OUT}", 0);
    fill.Rect = {20, 20, 160, 160};
    fill.Base = TopLeft("{FILL}", 1);
    RectData hole;
    hole.Rect = {70, 70, 60, 60};
    hole.Base = TopLeft("{HOLE}", 1);
    fig.Data.DrawRectangle = {outer, fill};
    fig.Data.DrawEllipse = {hole};
    CtrlHeader a, b, c;
    a.CtrlType = 0, a.GUID = "{OUT}";
    b.CtrlType = 1, b.GUID = "{HOLE}";
    c.CtrlType = 0, c.GUID = "{FILL}";
    fig.Data.Order = {{a, 1}, {b, 1}, {c, 2}};
    fig.Data.Base = TopLeft("{CX}");

    PdfComplexItem item;
    Bind(item, fig);
    PdfPage page(dir);
    EXPECT_EQ(item.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Options("draw_path"),
              (std::vector<QString>{"clip cliprule=evenodd scale={1 -1}", "fill fillrule=winding scale={1 -1}"}));
    EXPECT_EQ(page.Count("delete_path"), 2);
    const QImage r = page.Raster();
    ASSERT_FALSE(r.isNull());
    EXPECT_TRUE(Near(r.pixelColor(100, 100), Qt::white)) << "the hole";
    EXPECT_TRUE(Near(r.pixelColor(50, 100), QColor(255, 0, 0))) << "the frame";
    EXPECT_TRUE(Near(r.pixelColor(30, 30), Qt::white)) << "outside the clip";

    // The screen fills the same ring and draws no outline.
    const QImage s = PaintImage(item);
    EXPECT_TRUE(Near(s.pixelColor(100, 100), Qt::white));
    EXPECT_TRUE(Near(s.pixelColor(50, 100), QColor(255, 0, 0)));
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(item, device).first, "fill");

    // Path options by the action type after each path.
    EXPECT_EQ(ComplexPathOptions(2), "clip cliprule=evenodd scale={1 -1}");
    EXPECT_EQ(ComplexPathOptions(5), "clip scale={1 -1}");
    EXPECT_EQ(ComplexPathOptions(1), "fill scale={1 -1}");
}

TEST_F(FigureItems, ArcsAndPiesKeepTheirDirection) {
    vtest::TempDir dir;
    PdfPage page(dir);
    for (double sweep : {90.0, -90.0, 0.0}) {
        ArcFigure arc;
        arc.Pen = Pen(0xFF000000);
        arc.Data.Rect = {20, 20, 100, 50};
        arc.Data.SweepAngle = sweep;
        arc.Data.PtList = Pts({{0, 0}, {0, 60}, {0, 120}});
        arc.Data.Base = TopLeft("{A}");
        PdfArcItem a;
        Bind(a, arc);
        page.calls.clear();
        a.DrawPdf(page.Context());
        const QString dir = sweep > 0 ? "clockwise=true" : "clockwise=false";
        EXPECT_EQ(page.Options("elliptical_arc"), std::vector<QString>(3, dir)) << sweep;
        EXPECT_EQ(page.Count("stroke"), 3);
        PieFigure pie;
        pie.Pen = arc.Pen;
        pie.Brush = Solid(0xFF00FF00);
        pie.Data = arc.Data;
        pie.Data.PtList.clear();
        PdfPieItem p;
        Bind(p, pie);
        EXPECT_EQ(p.Sector().Options, dir);
    }
    // A pen of Type 3 draws nothing on screen.
    ArcFigure hidden;
    hidden.Pen = Pen(0xFF000000);
    hidden.Pen.Type = 3;
    hidden.Data.Rect = {20, 20, 100, 50};
    hidden.Data.SweepAngle = 90;
    GdiArcItem h;
    Bind(h, hidden);
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(h, device).first, "");
}

TEST_F(FigureItems, HistogramBarsAndLabelsOnEitherSide) {
    ruler.RulerL.SmallVal = 0;
    ruler.RulerL.LargeVal = 10;
    ruler.RulerL.LineSpan = 1;
    ruler.RulerB.SmallVal = 0;
    ruler.RulerB.LargeVal = 100;
    HistoFigure fig;
    fig.Brush = Solid(0xFF0000FF);
    fig.Pen = Pen(0xFF000000);
    fig.Font.PenBrush = Solid(0xFF000000);
    fig.Data.Stand = 0.5;
    fig.Data.DetailCount = 1;
    fig.Data.PrimeValue = {50};
    fig.Data.CommValue = {"50"};
    fig.Data.Base.CtrlID.GUID = "{H}";
    PdfHistoItem item;
    Bind(item, fig, QRect(0, 0, 200, 100));
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(item, device).first, "fill stroke");  // DrawComm 0: no label on screen
    EXPECT_EQ(device.Ops()[0].bounds, QRectF(0, 3, 100, 5));
    vtest::TempDir dir;
    PdfPage page(dir);
    item.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fit_textline"), 1);  // the PDF writes it all the same
    fig.Data.DrawComm = 1;
    PdfHistoItem labelled;
    Bind(labelled, fig, QRect(0, 0, 200, 100));
    device.Clear();
    EXPECT_EQ(Paint(labelled, device).first, "fill stroke text");
}

TEST_F(FigureItems, PieChartsDrawOnlySweepingSectors) {
    FPieFigure fig;
    fig.Rect = {0, 0, 100, 100};
    fig.Base = TopLeft("{FP}");
    fig.TotalValue = 4;
    fig.Value = {1, 0, 1, 2};
    fig.Comment = {"a", "zero", "c"};
    fig.BrushList = {Solid(0xFFFF0000), Solid(0xFF00FF00), Solid(0xFF0000FF)};  // the last sector has none
    fig.PenList = {Pen(0xFF000000), Pen(0xFF000000), Pen(0xFF000000), Pen(0xFF000000)};
    fig.Font.PenBrush = Solid(0xFF000000);
    fig.DrawComm = 1;
    PdfLabelledPieItem item;
    Bind(item, fig);
    ASSERT_EQ(item.Slices().size(), 4u);
    ftest::RecordingDevice device;
    // Two fills (the zero sector and the one without a brush are not filled), three outlines, three labels.
    EXPECT_EQ(Paint(item, device).first, "fill fill stroke stroke stroke text text");
    vtest::TempDir dir;
    PdfPage page(dir);
    item.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fill"), 2);
    EXPECT_EQ(page.Count("stroke"), 3);
    EXPECT_EQ(page.Count("fit_textline"), 3);  // every sweeping sector, the one without a comment too
}

TEST_F(FigureItems, FlowTextsRepeatAtEveryAnchor) {
    FlowStrFigure fig;
    fig.Data.Text = QString::fromUtf8("血氧");
    fig.Data.PtList = Pts({{10, 10}, {50, 50}, {90, 90}});
    fig.Data.Base = TopLeft("{F}");
    fig.Font.FtName = "Arial";
    fig.Font.Size = 9;
    fig.Font.PenBrush = Solid(0xFF000000);
    PdfFlowTextItem item;
    Bind(item, fig);
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(item, device).first, "text text text");
    vtest::TempDir dir;
    PdfPage page(dir);
    item.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("fit_textline"), 3);
    ASSERT_FALSE(page.Options("fit_textline").empty());
    EXPECT_TRUE(page.Options("fit_textline")[0].contains("fontsize=12.000000")) << page.Options("fit_textline")[0].toStdString();

    // Rotated: filled text paths, turned about each anchor.
    fig.Align.Rotate = 1;
    fig.Align.RotDegree = 30;
    GdiFlowTextItem turned;
    Bind(turned, fig);
    device.Clear();
    EXPECT_EQ(Paint(turned, device).first, "fill fill fill");
    fig.Data.PtList.clear();
    PdfFlowTextItem none;
    Bind(none, fig);
    device.Clear();
    EXPECT_EQ(Paint(none, device).first, "");
}

TEST_F(FigureItems, RulersOnTheirSidesOnBothOutputs) {
    RulerSide& s = ruler.RulerL;
    s.SmallVal = 0, s.LargeVal = 10, s.DrawLine = 1, s.LineSpan = 2.5, s.LineMaxNum = 5, s.LineLen = 2;
    s.RulerPen = Pen(0xFF000000);
    s.DrawComm = 1, s.CommFlag = 0, s.CommSpan = 2, s.CommMaxNum = 3, s.DesimalNum = 1;
    s.RulerFont.PenBrush = Solid(0xFF000000);
    view.PixelsPerMm = 4;
    PdfRulerItem item;
    item.SetSource(&view);
    item.SetRecord(&ruler);
    item.SetRect(100, 50, 300, 200);
    EXPECT_EQ(item.State(RulerEdge::Left).TickPositions, (std::vector<int>{50, 100, 150, 200, 250}));
    EXPECT_EQ(item.State(RulerEdge::Left).LabelTexts, (std::vector<QString>{"0.0", "5.0", "10.0"}));
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(item, device).first, "stroke stroke stroke stroke stroke text text text");
    EXPECT_EQ(device.Ops()[0].bounds.left(), 92);
    EXPECT_EQ(device.Ops()[0].bounds.right(), 100);
    EXPECT_EQ(item.MatchName(CtrlHeader()), 1);
    vtest::TempDir dir;
    PdfPage page(dir);
    EXPECT_EQ(item.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Count("stroke"), 5);
    EXPECT_EQ(page.Count("fit_textline"), 3);
    EXPECT_EQ(page.Count("save"), 8);  // each side saves twice
    // A ruler pen of Type -1 hides the ticks, not the labels.
    s.RulerPen.Type = -1;
    device.Clear();
    EXPECT_EQ(Paint(item, device).first, "text text text");
}

TEST_F(FigureItems, UnionRegionsFillOnScreenAndStayOutOfPdf) {
    UnionComplexFigure fig;
    fig.Brush = Solid(0xFF800080);
    for (int k = 0; k < 2; ++k) {
        ComplexData member;
        RectData e;
        e.Rect = {20.0 + 60 * k, 20, 80, 80};
        e.Base = TopLeft(k == 0 ? "{E0}" : "{E1}", 1);
        member.DrawEllipse = {e};
        CtrlHeader h;
        h.CtrlType = 1;
        h.GUID = e.Base.CtrlID.GUID;
        member.Order = {{h, 1}};
        member.Base.CtrlID.GUID = k == 0 ? "{M0}" : "{M1}";
        fig.Data.DataList.push_back(member);
        fig.Data.ActList.push_back({member.Base.CtrlID, 1});
    }
    fig.Data.Base.CtrlID.GUID = "{U}";
    PdfUnionRegionItem item;
    Bind(item, fig);
    item.SetRect(0, 0, 200, 200);  // a second rectangle replaces the region
    const QImage s = PaintImage(item);
    EXPECT_TRUE(Near(s.pixelColor(40, 60), QColor(128, 0, 128)));
    EXPECT_TRUE(Near(s.pixelColor(150, 60), QColor(128, 0, 128)));
    EXPECT_TRUE(Near(s.pixelColor(100, 150), Qt::white));
    vtest::TempDir dir;
    PdfPage page(dir);
    EXPECT_EQ(item.DrawPdf(page.Context()), 0);
    EXPECT_TRUE(page.calls.empty());
    fig.Brush.Type = 2;  // no brush: nothing filled
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(item, device).first, "");
}

TEST_F(FigureItems, AutoWaveDrawsColumnsFromDirectSamples) {
    std::vector<std::int16_t> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 50) * 40 - 1000);
    ruler.RulerB.SmallVal = 0, ruler.RulerB.LargeVal = 1;
    ruler.RulerL.SmallVal = 1000, ruler.RulerL.LargeVal = -1000;
    AutoWaveFigure fig;
    fig.Pen = Pen(0xFF0000FF);
    fig.Data.BDirect = 1;
    fig.Data.Source.Samples = samples.data();
    fig.Data.Source.SampleCount = 1000;
    fig.Data.Base.CtrlID.GUID = "{W}";
    PdfAutoWaveItem item;
    Bind(item, fig, QRect(10, 10, 100, 80));
    EXPECT_EQ(item.Layout().Columns.size(), 101u);
    ftest::RecordingDevice device;
    const std::string kinds = Paint(item, device).first;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'k'), 201);  // one "stroke" per line
    vtest::TempDir dir;
    PdfPage page(dir);
    item.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("moveto"), 201);
    EXPECT_EQ(page.Count("stroke"), 1);
    fig.Data.Source.Samples = nullptr;
    PdfAutoWaveItem empty;
    Bind(empty, fig);
    page.calls.clear();
    empty.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("stroke"), 0);
}

TEST_F(FigureItems, CurvesAreSmoothedForPdf) {
    CloseCurveFigure closed;
    closed.Pen = Pen(0xFF000000);
    closed.Brush = Solid(0xFF00FF00);
    closed.Data.PtList = Pts({{20, 20}, {120, 40}, {60, 120}});
    closed.Data.Tension = 0.5;
    closed.Data.Base = TopLeft("{CC}");
    PdfCloseCurveItem c;
    Bind(c, closed);
    EXPECT_GT(c.Smoothed().size(), 50u);  // about 1 / 0.02 steps per point
    ftest::RecordingDevice device;
    EXPECT_EQ(Paint(c, device).first, "fill stroke");
    vtest::TempDir dir;
    PdfPage page(dir);
    c.DrawPdf(page.Context());
    EXPECT_EQ(page.Count("moveto"), static_cast<int>(c.Smoothed().size()) - 1);
    EXPECT_EQ(page.Count("fill"), 0);  // outline only in PDF

    CurveFigure open;
    open.Pen = Pen(0xFF000000);
    open.Data.PtList = Pts({{20, 20}, {120, 40}, {60, 120}});
    open.Data.Base = TopLeft("{C}");
    PdfCurveItem o;
    Bind(o, open);
    EXPECT_LT(o.Smoothed().size(), c.Smoothed().size());  // the coarser step
    open.Data.PtList.resize(1);
    PdfCurveItem one;
    Bind(one, open);
    page.calls.clear();
    EXPECT_EQ(one.DrawPdf(page.Context()), 0);
    EXPECT_EQ(page.Count("stroke"), 0);
}

}  // namespace
