#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "print/chart_object.h"
#include "print/pie_panel_chart.h"
#include "print/posture_chart_section.h"
#include "print/print_item_box.h"
#include "print/pulse_spo2_chart_section.h"
#include "print/report_chart.h"
#include "print/spo2_band_chart_section.h"
#include "print/spo2_cumulative_chart_section.h"
#include "tests/print/print_test_home.h"

using namespace platform;
using printtest::LanguageHome;

namespace {

ChartAxis Axis(int divisions, int firstMajor, int majorEvery, int labels) {
    ChartAxis a;
    a.Divisions = divisions;
    a.FirstMajor = firstMajor;
    a.MajorEvery = majorEvery;
    for (int i = 0; i < labels; ++i) a.Labels << QString::number(i);
    return a;
}

// A white picture the drawing goes onto, and whether anything was drawn.
struct Canvas {
    QImage image{400, 160, QImage::Format_RGB32};
    QPainter painter;
    CDC dc{nullptr};
    Canvas() {
        image.fill(Qt::white);
        painter.begin(&image);
        dc = CDC(&painter);
    }
    bool Blank() {
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
};

}  // namespace

TEST(ChartAxis, TicksForSeveralDivisions) {
    const struct {
        int n, firstMajor, every, labels;
        std::vector<int> majors;
        std::vector<int> labelled;
    } cases[] = {
        {12, 2, 5, 2, {2, 7, 12}, {2, 7}},
        {5, 0, 1, 6, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {2, 0, 1, 3, {0, 1, 2}, {0, 1, 2}},
        {10, 1, 2, 5, {1, 3, 5, 7, 9}, {1, 3, 5, 7, 9}},
    };
    for (const auto& c : cases) {
        const std::vector<AxisTick> ticks = AxisTicks(Axis(c.n, c.firstMajor, c.every, c.labels), 0, 120);
        ASSERT_EQ(ticks.size(), static_cast<size_t>(c.n + 1));
        std::vector<int> majors, labelled;
        for (const AxisTick& t : ticks) {
            if (t.major) majors.push_back(t.position);
            if (t.label >= 0) labelled.push_back(t.position);
            EXPECT_EQ(t.offset, MulDiv(120, t.position, c.n));
        }
        EXPECT_EQ(majors, c.majors) << c.n;
        EXPECT_EQ(labelled, c.labelled) << c.n;
    }
    EXPECT_TRUE(AxisTicks(Axis(0, 0, 1, 3), 0, 100).empty());
}

TEST(ChartBand, SegmentsAreCutAtTheSpanAndLimitedToTheColours) {
    ChartBand band;
    band.BandValues = {2, 4, 3};
    band.BandColors = {1, 2, 3};
    const CRect plot(100, 50, 300, 90);
    std::vector<CRect> s = BandSegments(band, 10, plot, true);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], CRect(100, 50, 140, 90));
    EXPECT_EQ(s[1], CRect(140, 50, 220, 90));
    EXPECT_EQ(s[2], CRect(220, 50, 280, 90));
    band.BandValues = {6, 6, 6, 6};
    s = BandSegments(band, 10, plot, true);
    ASSERT_EQ(s.size(), 3u);  // four values, three colours
    EXPECT_EQ(s[1], CRect(220, 50, 300, 90));
    EXPECT_EQ(s[2].Width(), 0);  // past the span: empty
    s = BandSegments(band, 10, plot, false);
    EXPECT_EQ(s[0], CRect(100, 66, 300, 90));
    EXPECT_TRUE(BandSegments(band, 0, plot, true).empty());
}

TEST(ChartElement, BarRectangles) {
    CChartElement e;
    e.SetArea(60, 20, 124, 120);
    const struct {
        double value;
        int thickness, align;
        bool vertical;
        CRect bar;
    } cases[] = {
        {0.8, 50, 1, false, CRect(68, 70, 117, 120)},   // posture column of 50 %
        {0.5, 10, 1, false, CRect(77, 110, 108, 120)},  // half the width, centred
        {0.5, 10, 0, false, CRect(60, 110, 92, 120)},
        {0.5, 10, 0, true, CRect(60, 20, 70, 70)},
        {0.5, 10, 1, true, CRect(60, 44, 70, 96)},
    };
    for (const auto& c : cases) {
        e.SetValue(c.value);
        e.SetThickness(c.thickness);
        e.SetAlign(c.align);
        EXPECT_EQ(e.BarRect(c.vertical), c.bar) << c.value << " " << c.align << c.vertical;
    }
}

TEST(ReportChart, ZeroSizedChartDrawsNothing) {
    CReportChart chart;
    chart.SetChartFrame(CRect(0, 0, 0, 160), PS_SOLID, 1, 0, 0, 20, 20);
    Canvas c;
    EXPECT_EQ(chart.Draw(&c.dc, 0, 0, 400, 160, true, true, false, false), 0);
    CPostureChartSection posture;
    EXPECT_EQ(posture.Chart.Draw(&c.dc, 10, 10, 10, 90, true, false, false, false), 0);
    EXPECT_TRUE(c.Blank());
}

TEST(ReportChart, CornersAreNotScaledWithTheOutput) {
    // The corner of a 20 x 20 ellipse leaves the same corner pixel white at any size.
    for (int scale : {1, 3}) {
        CReportChart chart;
        chart.SetChartFrame(CRect(0, 0, 100, 50), PS_NULL, 1, 0, RGB(0, 0, 0), 20, 20);
        QImage image(100 * scale, 50 * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        CDC dc(&p);
        chart.Draw(&dc, 0, 0, 100 * scale, 50 * scale, false, false, false, false);
        p.end();
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)) << scale;
        EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::black)) << scale;
    }
}

TEST(PostureChartSection, ColumnsFollowTheFractionsOfTheLastDraw) {
    LanguageHome home;
    CPostureChartSection s;
    const double first[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
    s.SetFractions(first);
    const double f[5] = {0.5, 0.25, 0.125, 0.125, 0};
    s.SetFractions(f);
    const auto& e = s.Chart.GetElements();
    ASSERT_EQ(e.size(), 5u);
    const int heights[5] = {50, 25, 12, 12, 0};
    const char* captions[5] = {"50.0%", "25.0%", "12.5%", "12.5%", "0.0%"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e[i]->GetThickness(), heights[i]);
        EXPECT_EQ(e[i]->GetCaption(), captions[i]);
        EXPECT_EQ(e[i]->GetArea(), CRect(60 + 64 * i, 20, 124 + 64 * i, 120));
    }
    EXPECT_EQ(s.Chart.GetXAxis().Labels[1], LanguageHome::Text("DrawChan", "IDS_POSE1"));
    const double full[5] = {1.0, 0, 0, 0, 0};
    s.SetFractions(full);
    EXPECT_EQ(s.Chart.GetElements()[0]->BarRect(false).Height(), 100);
}

TEST(PulseSpO2ChartSection, BandEndsAtNinetyAndElevenLabelledTicks) {
    CPulseSpO2ChartSection s;
    const ChartAxis& x = s.Chart.GetXAxis();
    int labelled = 0;
    for (const AxisTick& t : AxisTicks(x, 0, 270)) labelled += t.major && t.label >= 0;
    EXPECT_EQ(labelled, 11);
    EXPECT_EQ(x.Labels.back(), "100");
    const std::vector<CRect> seg = BandSegments(s.Chart.GetBand(), x.Divisions, CRect(0, 0, 1000, 10), true);
    ASSERT_EQ(seg.size(), 3u);
    EXPECT_EQ(seg.back().right, 900);
}

TEST(SpO2BandChartSection, TenSlotsWithPercentCaptions) {
    LanguageHome home;
    SpO2BandChartSection s;
    const double v[10] = {0.412, 0.318, 0, 0, 0, 0, 0, 0, 0, 0.005};
    s.SetShares(v);
    const auto& e = s.Chart.GetElements();
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0]->GetCaption(), "41.2%");
    EXPECT_EQ(e[0]->GetThickness(), 41);
    EXPECT_EQ(e[2]->GetCaption(), "0.0%");
    EXPECT_EQ(e[9]->GetArea(), CRect(348, 20, 380, 120));
    EXPECT_EQ(s.Chart.GetYAxis().Title, "%" + LanguageHome::Text("Report", "IDS_SLEEPTIME"));
}

TEST(AreaChart, PolygonClosesOnTheAxisAndIgnoresTheOrderOfX) {
    CChartObject chart;
    ChartAxis x, y;
    x.Min = 0, x.Max = 100, y.Min = 0, y.Max = 50;
    chart.SetXAxis(x);
    chart.SetYAxis(y);
    const CRect plot(10, 20, 210, 120);
    chart.SetSeries({{0, 0}, {50, 25}, {100, 50}}, PS_SOLID, 1, 0, BS_SOLID, 0);
    std::vector<QPoint> up = chart.AreaPolygon(plot, false);
    const std::vector<QPoint> expected = {{10, 120}, {10, 120}, {110, 70}, {210, 20}, {210, 120}};
    EXPECT_EQ(up, expected);
    chart.SetSeries({{100, 50}, {50, 25}, {0, 0}}, PS_SOLID, 1, 0, BS_SOLID, 0);
    std::vector<QPoint> down = chart.AreaPolygon(plot, false);
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, expected);
    // Outside the range: outside the plot, not clipped.
    chart.SetSeries({{150, 75}}, PS_SOLID, 1, 0, BS_SOLID, 0);
    EXPECT_EQ(chart.AreaPolygon(plot, false)[1], QPoint(310, -30));
    chart.SetSeries({}, PS_SOLID, 1, 0, BS_SOLID, 0);
    EXPECT_TRUE(chart.AreaPolygon(plot, false).empty());
}

TEST(AreaChart, EmptyRangeDrawsNoArea) {
    CChartObject chart;
    ChartAxis x;
    x.Min = x.Max = 40;
    chart.SetXAxis(x);
    chart.SetSeries({{40, 1}, {41, 2}}, PS_SOLID, 1, 0, BS_SOLID, 0);
    EXPECT_TRUE(chart.AreaPolygon(CRect(0, 0, 100, 100), false).empty());
    chart.SetChartFrame(CRect(0, 0, 400, 160), PS_NULL, 1, 0, RGB(255, 255, 255), 0, 0);
    chart.SetPlotFrame(CRect(60, 20, 350, 120), PS_NULL, 1, 0, RGB(255, 255, 255), 0, 0);
    Canvas c;
    EXPECT_EQ(chart.Draw(&c.dc, 0, 0, 400, 160, false, false), 1);
    EXPECT_TRUE(c.Blank());
}

TEST(SpO2CumulativeChartSection, PointsRunFromOneHundredDown) {
    LanguageHome home;
    SpO2CumulativeChartSection s;
    std::vector<double> v(50, 10.0);
    v[0] = 100.0;
    s.SetValues(v.data(), 50);
    const auto& series = s.Chart.GetSeries();
    ASSERT_EQ(series.size(), 50u);
    EXPECT_EQ(series.front().X, 100);
    EXPECT_EQ(series.front().Y, 100.0);
    EXPECT_EQ(series.back().X, 51);
    // x 100 at the plot's left; 51 short of its right (the range runs to 40).
    const std::vector<QPoint> pts = s.Chart.AreaPolygon(CRect(0, 0, 600, 100), false);
    EXPECT_EQ(pts[1].x(), 0);
    EXPECT_EQ(pts[50].x(), 490);
    s.SetValues(nullptr, 0);
    EXPECT_TRUE(s.Chart.GetSeries().empty());
}

TEST(PiePanelChart, SlicesFollowOneAnotherCounterClockwiseAndSmallOnesHaveNoLabel) {
    CPiePanelChart pie;
    pie.SetStartOffset(0.25);
    for (float sweep : {0.5f, 0.25f, 0.02f, 0.002f}) {
        PieSliceDesc d;
        d.Space = CRect(0, 0, 10, 10);
        d.Sweep = sweep;
        pie.AddSlice(d);
    }
    const auto& s = pie.GetSlices();
    EXPECT_FLOAT_EQ(s[0]->Start, 0.25f);
    EXPECT_FLOAT_EQ(s[1]->Start, 0.75f);
    EXPECT_FLOAT_EQ(s[2]->Start, 1.0f);
    // Starting at twelve o'clock and running counter-clockwise to six.
    const CRect out(0, 0, 200, 200);
    EXPECT_EQ(s[0]->StartPoint(out), QPoint(100, 0));
    EXPECT_EQ(s[0]->EndPoint(out), QPoint(100, 200));
    EXPECT_EQ(s[0]->LabelCentre(out), QPoint(10, 100));
    EXPECT_TRUE(CPiePanelChart::LabelShown(s[1]->Sweep));
    EXPECT_FALSE(CPiePanelChart::LabelShown(s[2]->Sweep));
    EXPECT_TRUE(s[2]->Drawn());
    EXPECT_FALSE(s[3]->Drawn());
}

TEST(PiePanelChart, EmptySliceSpaceStopsTheDrawing) {
    CPiePanelChart pie;
    PieSliceDesc d;
    d.Space = CRect(0, 0, 10, 10);
    d.Sweep = 0.5f;
    pie.AddSlice(d);
    d.Space = CRect();
    pie.AddSlice(d);
    Canvas c;
    EXPECT_EQ(pie.Draw(&c.dc, 0, 0, 100, 100, 0, false, false), 0);
}

TEST(PrintItemBox, MappingDoublesWithTheTarget) {
    CPrintItemBox box("SpO2", CRect(0, 0, 700, 20), CRect(10, 0, 150, 20), PS_SOLID, 2, 0xFAFFFF, 20, 20, "Arial", 120,
                      0, 0, 1, 0, 0xFFFFFF, CRect(0, 0, 700, 20), PS_NULL, 1, 0xFFFF, 0xD5BC26);
    ItemBoxLayout one, two;
    ASSERT_TRUE(box.Layout(CRect(0, 0, 700, 20), &one));
    ASSERT_TRUE(box.Layout(CRect(100, 50, 1500, 90), &two));
    EXPECT_EQ(one.inner, CRect(10, 0, 150, 20));
    EXPECT_EQ(two.inner, CRect(120, 50, 400, 90));
    EXPECT_EQ(two.cornerWidth, 2 * one.cornerWidth);
    EXPECT_EQ(two.cornerHeight, 2 * one.cornerHeight);
    EXPECT_EQ(two.font.lfHeight, 2 * one.font.lfHeight);
    EXPECT_EQ(two.font.lfWeight, FW_BOLD);
    Canvas c;
    EXPECT_EQ(box.Paint(&c.dc, CRect(10, 10, 10, 30), true), 0);
    EXPECT_EQ(box.Paint(&c.dc, CRect(10, 10, 300, 10), false), 0);
    CPrintItemBox zero("x", CRect(0, 0, 0, 0), CRect(), 0, 1, 0, 0, 0, "Arial", 120, 0, 0, 0, 0, 0, CRect(), 0, 1, 0,
                       0);
    EXPECT_EQ(zero.Paint(&c.dc, CRect(0, 0, 100, 20), false), 0);
    EXPECT_TRUE(c.Blank());
}

namespace {

// Rows of dark ink in the columns left of the y axis (where the turned title
// stands), as the first and last such row; {-1, -1} when there is none.
std::pair<int, int> TitleInkRows(const QImage& image, int fromX, int toX) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

}  // namespace

TEST(ReportChart, TurnedAxisTitleStaysWithinTheChartHeight) {
    printtest::LanguageHome home;
    // A wide, low chart (as beside the SpO2 table of the seven-signal report)
    // and one of the chart's own shape; the title is drawn 60 units below the
    // top of the picture so that one running over shows as ink outside.
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1600, 280}, Case{1200, 480}, Case{400, 160}}) {
        QImage image(c.width, c.height + 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        const CRect chart(0, 60, c.width, 60 + c.height);
        {
            QPainter painter(&image);
            CDC dc(&painter);
            const double values[3] = {100, 50, 10};
            SpO2CumulativeChartSection().Draw(&dc, chart, values, 3);
        }
        // The title band is 10..30 of the chart's 400 units of width; the frame
        // line at the left edge is pale and not counted.
        const auto [first, last] = TitleInkRows(image, c.width * 5 / 400, c.width * 35 / 400);
        ASSERT_GE(first, 0) << c.width << "x" << c.height;
        EXPECT_GT(first, chart.top) << c.width << "x" << c.height;
        EXPECT_LT(last, chart.bottom) << c.width << "x" << c.height;
    }
}

TEST(ReportChart, TurnedTitleIsMadeSmallerThenCut) {
    QImage image(800, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    const QString title = QStringLiteral("%Analysis period");
    LOGFONT font = ChartFont(ArialStyle(120, 0, 1), 4.0, 900);
    auto length = [&](const LOGFONT& f, const QString& t) {
        const LOGFONT old = dc.SelectFont(PointFontIndirect(f));
        const int w = dc.GetTextExtent(t).width();
        dc.SelectFont(old);
        return w;
    };
    const int natural = length(font, title);
    struct Case {
        int span;
        bool smaller, cut;
    };
    for (const Case c : {Case{natural * 2, false, false}, Case{natural * 9 / 10, true, false},
                         Case{natural / 3, true, true}}) {
        LOGFONT f = font;
        QString t = title;
        FitTurnedTitle(&dc, &f, &t, c.span);
        EXPECT_EQ(f.lfHeight < font.lfHeight, c.smaller) << c.span;
        EXPECT_EQ(t != title, c.cut) << c.span;
        if (c.cut) {
            EXPECT_TRUE(t.endsWith(QChar(0x2026))) << t.toStdString();
        }
        EXPECT_LT(length(f, t), c.span) << c.span;
        EXPECT_EQ(f.lfEscapement, 900);
    }
}
