#include <gtest/gtest.h>

#include "Folvane/src/pdf_options.h"
#include "Folvane/src/report_library_app.h"
#include "platform/pdf/pdf_lib.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

PenRecord Pen(int dash, double width, int cap = 0, int join = 0, std::uint32_t colour = 0xFF000000) {
    PenRecord p;
    p.Type = 0;
    p.DashStyle = dash;
    p.Width = width;
    p.BgnCaps = cap;
    p.LineJoin = join;
    p.PenBrush.Type = 0;
    p.PenBrush.ForeColor = colour;
    return p;
}

TEST(PdfOptions, PenOptionTexts) {
    struct Case {
        int dash;
        double width;
        const char* text;
    };
    for (const Case& c : {Case{0, 2, "dasharray=none"}, Case{1, 2, "dasharray={6.000000 2.000000}"},
                          Case{2, 2, "dasharray={2.000000 2.000000}"}, Case{3, 1, "dasharray={3.000000 1.000000 1.000000}"},
                          Case{4, 1, "dasharray={3.000000 1.000000 1.000000 1.000000 1.000000}"},
                          Case{1, 0, "dasharray={0.030000 0.010000}"}, Case{5, 2, ""}})
        EXPECT_EQ(DashArrayOption(c.dash, c.width), QString::fromLatin1(c.text)) << c.dash << " " << c.width;
    EXPECT_EQ(LineWidthOption(0), "linewidth=0.010000");
    EXPECT_EQ(LineWidthOption(-3), "linewidth=0.010000");
    EXPECT_EQ(LineWidthOption(1.5), "linewidth=1.500000");
    EXPECT_EQ(LineCapOption(1), "linecap=projecting");
    EXPECT_EQ(LineCapOption(3), "");
    EXPECT_EQ(LineJoinOption(2), "linejoin=round");

    StrokeOptionRecord stroke;
    const PenRecord pen = Pen(1, 2, 2, 1, 0x80FF0000);
    stroke.Pen = &pen;
    ASSERT_EQ(StrokeOptions(&stroke), 0);
    EXPECT_EQ(stroke.Stroke, "strokecolor={rgb 1.000000 0.000000 0.000000} dasharray={6.000000 2.000000} "
                             "linewidth=2.000000 linecap=round linejoin=bevel");
    EXPECT_EQ(stroke.Opacity, "opacitystroke=0.501961");
    PenRecord unset = pen;
    unset.PenBrush.Type = -1;
    stroke.Pen = &unset;
    EXPECT_EQ(StrokeOptions(&stroke), 1);
}

TEST(PdfOptions, ColoursAnglesAndAxes) {
    double r, g, b, a;
    EXPECT_EQ(ArgbToRgba(&r, &g, &b, &a, 0x80FF0000), 1);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(a, 128 * 0.00392156862745098);
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{{-90, 270}, {720, 360}, {360, 360}, {0, 0}, {725, 5}, {-720, 0}})
        EXPECT_DOUBLE_EQ(NormalizeAngle(in), out) << in;
    struct Axis {
        double degrees;
        QPointF start, end;
    };
    const QRectF rect(10, 20, 100, 50);
    for (const Axis& c : {Axis{0, {10, 45}, {110, 45}}, Axis{45, {10, 20}, {110, 70}}, Axis{90, {60, 20}, {60, 70}},
                          Axis{200, {110, 70}, {10, 20}}, Axis{-90, {60, 70}, {60, 20}}, Axis{350, {10, 45}, {110, 45}}}) {
        QPointF s, e;
        GradientAxis(&s, &e, rect, c.degrees);
        EXPECT_EQ(s, c.start) << c.degrees;
        EXPECT_EQ(e, c.end) << c.degrees;
    }
    for (const auto& [deg, q] : std::vector<std::pair<double, int>>{{10, 1}, {90, 0}, {180, 3}, {270, 2}, {330, 1}, {-90, 2}}) {
        int quadrant = -1;
        TextOrientation(&quadrant, deg);
        EXPECT_EQ(quadrant, q) << deg;
    }
}

TEST(PdfOptions, TextOptionsByModeStyleAndRotation) {
    FontRecord font;
    font.FtName = "Arial";
    font.Size = 12;
    font.PenBrush.Type = 0;
    font.PenBrush.ForeColor = 0xFF0000FF;
    TextFormat align;
    TextOptionRecord text;
    text.Font = &font;
    text.Align = &align;
    text.Zoom = 1.3333333333333333;
    text.Mode = 0;
    PdfContext noFonts(nullptr);
    ASSERT_EQ(TextOptions(&text, &noFonts), 0);
    EXPECT_EQ(text.FontList, "fontname={Arial} fontsize=16.000000 encoding=unicode fallbackfonts={}");
    EXPECT_EQ(text.CharList, "charref=true glyphcheck=replace");
    EXPECT_EQ(text.StyleList, "charspacing={0%} fillcolor={rgb 0.000000 0.000000 1.000000}");

    font.Style = 3 | 4 | 8;  // bold italic, underline and strikeout
    align.Rotate = 1;
    align.RotDegree = 90;
    PdfContext withFonts(nullptr);
    withFonts.SetDefaultFont(0, 0);
    withFonts.SetDefaultFont(1, 1);
    ASSERT_EQ(TextOptions(&text, &withFonts), 0);
    EXPECT_TRUE(text.FontList.endsWith("fallbackfonts={{font=0 fontsize=16.000000} {font=1 fontsize=16.000000} }"));
    EXPECT_EQ(text.StyleList, "charspacing={0%} fontstyle=bolditalic italicangle=-20.000000 fakebold=true "
                              "fillcolor={rgb 0.000000 0.000000 1.000000} underline=true strokecolor={rgb 0.000000 "
                              "0.000000 1.000000} strikeout=true");
    EXPECT_EQ(text.RotateList, "rotate=-90.000000");

    text.Mode = 1;
    align.AlignH = 1;
    align.AlignV = 2;
    ASSERT_EQ(TextOptions(&text, &withFonts), 0);
    EXPECT_TRUE(text.StyleList.startsWith("charspacing={3.4%} leading={115%} "));
    EXPECT_EQ(text.HAlignList, "alignment=center");
    EXPECT_EQ(text.VAlignList, "verticalalign=bottom lastlinedist=descender orientate=east");
    EXPECT_TRUE(text.RotateList.isEmpty());
    align.RotDegree = 10;
    text.Mode = 2;
    ASSERT_EQ(TextOptions(&text, &withFonts), 0);
    EXPECT_TRUE(text.VAlignList.endsWith("orientate=north"));
    EXPECT_EQ(text.Table[0], "colwidth=%f rowheight=%f");
    EXPECT_EQ(text.Table[3], "fittextflow={%s}");

    font.PenBrush.Type = -1;
    EXPECT_EQ(TextOptions(&text, &withFonts), 1);
}

TEST(PdfOptions, GeometryHelpers) {
    QRectF box;
    const double size = 12 * 1.3333333333333333;
    EXPECT_EQ(InsetTextRect(&box, 10, 20, 100, 30, size, false), 1);
    EXPECT_NEAR(box.x(), 10 + size / 9, 1e-9);
    EXPECT_NEAR(box.width(), 100 - 2 * size / 9, 1e-9);
    EXPECT_EQ(box.height(), 30);
    box = QRectF(1, 2, 3, 4);
    EXPECT_EQ(InsetTextRect(&box, 10, 20, 3, 30, size, false), 0);
    EXPECT_EQ(box, QRectF(1, 2, 3, 4));  // not written
    EXPECT_EQ(InsetTextRect(&box, 10, 20, 3, 30, size, true), 1);
    EXPECT_NEAR(box.y(), 20 + size / 9, 1e-9);

    TextFormat align;
    align.AlignH = 2;
    align.AlignV = 1;
    QPointF anchor;
    TextAnchor(&anchor, 100, 50, align, 40, 10, 2);
    EXPECT_EQ(anchor, QPointF(58, 55));
    align.Rotate = 1;
    align.RotDegree = 90;
    align.AlignH = 0;
    align.AlignV = 0;
    TextAnchor(&anchor, 100, 50, align, 40, 10, 0);
    EXPECT_NEAR(anchor.x(), 90, 1e-9);  // the offset (0, 10) turned a quarter clockwise
    EXPECT_NEAR(anchor.y(), 50, 1e-9);

    ArcRecord arc;
    arc.X = 0, arc.Y = 0, arc.Width = 100, arc.Height = 50, arc.StartAngle = 0, arc.SweepAngle = 90;
    ArcPathOptions(&arc);
    EXPECT_NEAR(arc.Start.x(), 100, 1e-6);
    EXPECT_NEAR(arc.Start.y(), 25, 1e-6);
    EXPECT_NEAR(arc.End.x(), 50, 1e-6);
    EXPECT_NEAR(arc.End.y(), 50, 1e-6);
    EXPECT_EQ(arc.Centre, QPointF(50, 25));
    EXPECT_EQ(arc.Options, "clockwise=true");

    std::vector<QPointF> points{{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    ASSERT_EQ(SmoothPoints(&points, false), 1);
    EXPECT_GT(points.size(), 8u);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), points[points.size() - 2]);  // the end of the polygon repeats the last point
}

TEST(PdfOptions, EveryOptionTextIsTakenByThePdfLayer) {
    ReportLibraryApp app;
    app.InitInstance();
    vtest::TempDir dir;
    pdf::PdfLib lib;
    ASSERT_EQ(lib.BeginDocument(dir.file("o.pdf"), ""), 1);
    PdfContext pdf(&lib);
    LoadPdfDefaultFonts(&pdf);
    EXPECT_EQ(pdf.DefaultFont(0), 0);
    EXPECT_EQ(pdf.DefaultFont(1), 1);
    lib.SetOption("topdown=true");
    lib.BeginPage(200, 200, "");
    for (int dash = 0; dash <= 4; ++dash)
        for (int cap = 0; cap <= 2; ++cap) EXPECT_EQ(SetStrokeState(Pen(dash, 1.5, cap, cap, 0x40102030), &pdf), 0);
    DrawItem item;
    item.SetSource(nullptr);
    item.SetRect(10, 10, 100, 50);
    BrushRecord gradient;
    gradient.Type = 3;
    gradient.ForeColor = 0xFFFF0000;
    gradient.BackColor = 0xFF0000FF;
    for (const int type : {0, 1, 2}) {
        gradient.LineGBrushInfo.Type = type;
        gradient.LineGBrushInfo.EndPtX = 5;
        FillOptionRecord fill;
        fill.Brush = &gradient;
        ASSERT_EQ(SetFillState(&fill, item.GetRectF(), item, &pdf), 0);
        EXPECT_GE(fill.Shading, 0) << type;
    }
    FontRecord font;
    font.FtName = QString::fromUtf8("宋体");
    font.Style = 15;
    font.PenBrush.Type = 0;
    TextFormat align;
    align.Rotate = 1;
    align.RotDegree = 30;
    for (const int mode : {0, 1}) {
        TextOptionRecord text;
        text.Font = &font;
        text.Align = &align;
        text.Mode = mode;
        ASSERT_EQ(TextOptions(&text, &pdf), 0);
        const QString options = text.FontList + " " + text.CharList + " " + text.StyleList + " " +
                                (mode == 0 ? text.RotateList : text.HAlignList);
        if (mode == 0) {
            lib.FitTextLine(QString::fromUtf8("文字"), 20, 20, options);
        } else {
            const int flow = lib.CreateTextflow("text", options);
            EXPECT_EQ(lib.FitTextflow(flow, 10, 100, 190, 10, text.VAlignList), "_stop");
        }
    }
    lib.EndPage("");
    lib.EndDocument("");
}

}  // namespace
