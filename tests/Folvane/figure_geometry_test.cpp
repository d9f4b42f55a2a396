// The geometry of the figure items, worked out before anything is drawn:
// bezier chains, the PDF path builder, histogram bars, pie sectors, waves and
// control rulers.

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <memory>
#include <numeric>

#include "Folvane/src/fig_bezier.h"
#include "Folvane/src/fig_histo.h"
#include "Folvane/src/fig_pdf_paths.h"
#include "Folvane/src/fig_pie.h"
#include "Folvane/src/fig_ruler_layout.h"
#include "Folvane/src/fig_wave.h"
#include "Folvane/src/report_library_app.h"
#include "platform/fs/file_mapping.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

using namespace folvane;

class FigureGeometry : public ::testing::Test {
protected:
    void SetUp() override { m_app.InitInstance(); }
    void TearDown() override { m_app.ExitInstance(); }
    ReportLibraryApp m_app;
};

TEST_F(FigureGeometry, BezierChainsTakeFourPlusThreeKPoints) {
    using Types = std::vector<std::string>;
    const auto types = [](int n) {
        Types t;
        for (const char* s : BezierPathTypes(n)) t.emplace_back(s);
        return t;
    };
    EXPECT_EQ(types(4), (Types{"move", "control", "control", "curve"}));
    EXPECT_EQ(types(7), (Types{"move", "control", "control", "curve", "control", "control", "curve"}));
    EXPECT_EQ(types(10).size(), 10u);
    for (int n : {0, 1, 2, 3, 5, 6, 8, 9}) EXPECT_TRUE(types(n).empty()) << n;
}

// A PDF library stand-in that numbers paths and records every point.
class RecordingTarget : public PdfPathTarget {
public:
    struct Point {
        int path;
        double x, y;
        QString type, options;
    };
    QRectF MapRect(const RectF& r, const FigureCommon&) override { return {r.RcL, r.RcT, r.RcWidth, r.RcHeight}; }
    std::vector<QPointF> MapPoints(const PointList& pts, const FigureCommon&) override {
        std::vector<QPointF> out;
        for (const PointF& p : pts) out.emplace_back(p.X, p.Y);
        return out;
    }
    Arc ArcOf(const QRectF& r, double start, double sweep) override {
        Arc a;
        a.Centre = r.center();
        a.Start = r.center() + QPointF(r.width() / 2 * std::cos(start * M_PI / 180), r.height() / 2 * std::sin(start * M_PI / 180));
        const double end = start + sweep;
        a.End = r.center() + QPointF(r.width() / 2 * std::cos(end * M_PI / 180), r.height() / 2 * std::sin(end * M_PI / 180));
        a.RadiusX = r.width() / 2;
        a.RadiusY = r.height() / 2;
        a.Direction = sweep > 0 ? "clockwise=true" : "clockwise=false";
        return a;
    }
    std::vector<QPointF> Smooth(const std::vector<QPointF>& pts, bool closed) override {
        smoothed.push_back(closed);
        std::vector<QPointF> out = pts;
        out.push_back(pts.front());
        return out;
    }
    int AddPathPoint(int path, double x, double y, const QString& type, const QString& options) override {
        if (path < 0) path = nextPath++;
        points.push_back({path, x, y, type, options});
        return path;
    }
    std::vector<QString> Types(int path) const {
        std::vector<QString> t;
        for (const Point& p : points)
            if (p.path == path) t.push_back(p.type);
        return t;
    }
    std::vector<Point> points;
    std::vector<bool> smoothed;
    int nextPath = 0;
};

CtrlHeader Id(int ctrlType, const char* guid) {
    CtrlHeader h;
    h.CtrlType = ctrlType;
    h.GUID = guid;
    return h;
}

FigureCommon Member(const char* guid, int groupFlag) {
    FigureCommon b;
    b.CtrlID.GUID = guid;
    b.GroupFlag = groupFlag;
    return b;
}

TEST_F(FigureGeometry, PathBuilderGroupsMembersAndJoinsThem) {
    ComplexData data;
    RectData rect;
    rect.Rect = {10, 20, 100, 50};
    rect.Base = Member("{R}", 0);
    data.DrawRectangle.push_back(rect);
    RectData ellipse = rect;
    ellipse.Base = Member("{E}", 1);
    data.DrawEllipse.push_back(ellipse);
    PolyData poly;
    poly.PtList = {{0, 0}, {10, 0}, {10, 10}};
    poly.Base = Member("{P}", 1);
    data.DrawPoly.push_back(poly);
    LineData bez;
    bez.PtList = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 0}};
    bez.Base = Member("{B}", 1);
    data.DrawBezier.push_back(bez);
    LineData bad = bez;
    bad.PtList.resize(5);
    bad.Base = Member("{B5}", 1);
    data.DrawBezier.push_back(bad);
    data.Order = {{Id(0, "{R}"), 2}, {Id(1, "{E}"), 1}, {Id(3, "{P}"), 5}, {Id(6, "{B}"), 1}, {Id(6, "{B5}"), 1}};

    RecordingTarget target;
    std::vector<PdfPathEntry> out;
    EXPECT_EQ(BuildPdfPaths(&out, data, target), 0);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].ActType, 2);  // the action that opened the path
    EXPECT_EQ(target.Types(out[0].Path), (std::vector<QString>{"rect", "ellipse"}));
    EXPECT_EQ(target.points[0].x, 60.0);
    EXPECT_EQ(target.points[0].y, 45.0);
    EXPECT_EQ(target.points[0].options, "width=100.000000 height=50.000000");
    EXPECT_EQ(target.points[1].x, 60.0);
    EXPECT_EQ(target.points[1].options, "radius={50.000000 25.000000}");
    EXPECT_EQ(out[1].ActType, 5);
    EXPECT_EQ(target.Types(out[1].Path), (std::vector<QString>{"move", "line", "line"}));  // not closed
    EXPECT_EQ(target.Types(out[2].Path),
              (std::vector<QString>{"move", "control", "control", "curve", "control", "control", "curve"}));
    EXPECT_EQ(out[3].Path, -1);  // five points add nothing, yet the group ends
}

TEST_F(FigureGeometry, PathBuilderMembersAndMisses) {
    ComplexData data;
    PieData pie;
    pie.Rect = {0, 0, 100, 50};
    pie.Base = Member("{PIE}", 0);
    for (double sweep : {-90.0, 90.0, 0.0}) {
        pie.SweepAngle = sweep;
        data.DrawPie = {pie};
        data.DrawArc = {pie};
        data.Order = {{Id(2, "{PIE}"), 1}, {Id(4, "{PIE}"), 1}};
        data.DrawArc[0].Base.GroupFlag = 1;
        RecordingTarget target;
        std::vector<PdfPathEntry> out;
        BuildPdfPaths(&out, data, target);
        ASSERT_EQ(out.size(), 1u);
        // The arc joins the pie with a straight line: one path of both members.
        EXPECT_EQ(target.Types(out[0].Path), (std::vector<QString>{"move", "line", "elliptical", "line", "elliptical"}));
        const QString dir = sweep > 0 ? "clockwise=true" : "clockwise=false";
        EXPECT_TRUE(target.points[2].options.endsWith(dir)) << target.points[2].options.toStdString();
        EXPECT_EQ(target.points[0].x, 50.0);  // the pie starts at its centre
    }

    // All GroupFlag 0: nothing appended. A miss after a closing member appends an empty path.
    ComplexData lines;
    LineData a;
    a.PtList = {{0, 0}, {5, 5}};
    a.Base = Member("{A}", 0);
    lines.DrawLine = {a, a};  // same GUID twice: only the first is used
    lines.DrawLine[1].PtList = {{9, 9}};
    lines.Order = {{Id(5, "{A}"), 1}, {Id(5, "{A}"), 1}, {Id(9, "{A}"), 1}};
    RecordingTarget target;
    std::vector<PdfPathEntry> out;
    std::vector<int> dropped;
    BuildPdfPaths(&out, lines, target, &dropped);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(dropped, std::vector<int>{0});
    EXPECT_EQ(target.points.size(), 4u);
    EXPECT_EQ(target.points[2].type, "line");  // the second member joins the first

    lines.DrawLine[0].Base.GroupFlag = 1;
    lines.Order = {{Id(5, "{A}"), 1}, {Id(5, "{NONE}"), 3}};
    out.clear();
    BuildPdfPaths(&out, lines, target);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GE(out[0].Path, 0);
    EXPECT_EQ(out[1].Path, -1);
    EXPECT_EQ(out[1].ActType, 3);
}

TEST_F(FigureGeometry, PathBuilderFlattensCurves) {
    ComplexData data;
    CloseCurveData closed;
    closed.PtList = {{0, 0}, {10, 0}, {5, 8}};
    closed.Base = Member("{C}", 1);
    data.DrawCloseCurve = {closed};
    CurveData open;
    open.PtList = {{0, 0}, {10, 0}};
    open.Base = Member("{O}", 1);
    data.DrawCurve = {open};
    CurveData empty;
    empty.Base = Member("{Z}", 1);
    data.DrawCurve.push_back(empty);
    data.Order = {{Id(7, "{C}"), 1}, {Id(8, "{O}"), 1}, {Id(8, "{Z}"), 1}};
    RecordingTarget target;
    std::vector<PdfPathEntry> out;
    BuildPdfPaths(&out, data, target);
    EXPECT_EQ(target.smoothed, (std::vector<bool>{true, false}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(target.Types(out[0].Path).size(), 4u);
    EXPECT_EQ(out[2].Path, -1);
}

RulerSide Scale(double small, double large, double start = 0, double span = 1) {
    RulerSide s;
    s.SmallVal = small;
    s.LargeVal = large;
    s.LineStartVal = start;
    s.LineSpan = span;
    return s;
}

HistoData Histo(int type, std::vector<double> values) {
    HistoData h;
    h.HistoType = type;
    h.Stand = 0.5;
    h.DetailCount = 1;
    h.PrimeValue = std::move(values);
    return h;
}

TEST_F(FigureGeometry, HistogramBarsAndLabelPoints) {
    RulerRecord ruler;
    ruler.RulerL = Scale(0, 10);
    ruler.RulerB = Scale(0, 100);
    const QRect item(0, 0, 200, 100);
    HistoData h = Histo(0, {50});
    h.CommValue = {"fifty", "surplus"};
    HistoLayout l = LayoutHisto(h, item, ruler);
    ASSERT_EQ(l.Bars.size(), 1u);
    EXPECT_EQ(l.Bars[0], (RectI{0, 3, 100, 5}));
    EXPECT_EQ(l.LabelPoints[0], QPointF(100, 5));
    EXPECT_EQ(l.Labels.size(), 2u);  // surplus texts stay; only pairs are drawn

    struct Case {
        const char* what;
        HistoData data;
        RectI bar;
    };
    HistoData second = Histo(0, {50});
    second.DetailCount = 2;
    second.DetailIndex = 1;
    HistoData below = Histo(0, {-10});
    HistoData right = Histo(1, {50});
    HistoData slot2 = Histo(0, {0, 0, 20});
    slot2.Index = 1;
    HistoData zero = Histo(0, {50});
    zero.DetailCount = 0;
    HistoData odd = Histo(0, {50});
    odd.Base.RulerDependOffset = 7;  // as 0
    const Case cases[] = {
        {"second half of the slot", second, {0, 5, 100, 3}},
        {"below the scale: negative length (-20 rounds to -19)", below, {0, 3, -19, 5}},
        {"from the right edge", right, {100, 3, 100, 5}},
        {"third value, Index 1: slot 3", slot2, {0, 33, 40, 5}},
        {"DetailCount 0: an empty bar at the slot's middle", zero, {0, 3, 100, 0}},
        {"RulerDependOffset 7 reads L and B", odd, {0, 3, 100, 5}},
    };
    for (const Case& c : cases) {
        l = LayoutHisto(c.data, item, ruler);
        ASSERT_FALSE(l.Bars.empty()) << c.what;
        EXPECT_EQ(l.Bars.back(), c.bar) << c.what;
    }
    EXPECT_EQ(NormalizedBar({0, 3, -20, 5}), (RectI{-20, 3, 20, 5}));
    EXPECT_EQ(NormalizedBar({5, 8, 2, -6}), (RectI{5, 2, 2, 6}));

    // Columns: categories along the bottom, values down from the top (type 2) or up from the bottom (3).
    ruler.RulerB = Scale(0, 10);
    ruler.RulerL = Scale(0, 100);
    l = LayoutHisto(Histo(2, {50}), item, ruler);
    EXPECT_EQ(l.Bars[0], (RectI{5, 0, 10, 50}));
    EXPECT_EQ(l.LabelPoints[0], QPointF(10, 50));
    l = LayoutHisto(Histo(3, {50}), item, ruler);
    EXPECT_EQ(l.Bars[0], (RectI{5, 50, 10, 50}));
    l = LayoutHisto(Histo(4, {50}), item, ruler);
    EXPECT_TRUE(l.Bars.empty());
    EXPECT_TRUE(l.LabelPoints.empty());
}

TEST_F(FigureGeometry, PieSectorsAndLabelPoints) {
    const auto slices = LabelledPieSlices(QRectF(0, 0, 100, 100), 0, 4, {1, 1, 2, 0, -1, 1}, {"a", "b"});
    ASSERT_EQ(slices.size(), 6u);
    const double expected[][2] = {{0, 90}, {90, 90}, {180, 180}, {360, 0}, {360, -90}, {270, 90}};
    for (size_t i = 0; i < slices.size(); ++i) {
        EXPECT_DOUBLE_EQ(slices[i].Start, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(slices[i].Sweep, expected[i][1]) << i;
    }
    const double c45 = 25 * std::cos(M_PI / 4);
    EXPECT_NEAR(slices[0].LabelPoint.x(), 50 + c45, 1e-6);
    EXPECT_NEAR(slices[0].LabelPoint.y(), 50 + c45, 1e-6);
    EXPECT_NEAR(slices[2].LabelPoint.x(), 50, 1e-6);  // the middle of 180..360 is straight up
    EXPECT_NEAR(slices[2].LabelPoint.y(), 25, 1e-6);
    EXPECT_EQ(slices[1].Label, "b");
    EXPECT_TRUE(slices[2].Label.isEmpty());

    // A total of 0 sweeps nothing rather than dividing by it.
    for (const PieSlice& s : LabelledPieSlices(QRectF(0, 0, 10, 10), 30, 0, {1, 2}, {})) {
        EXPECT_EQ(s.Sweep, 0.0);
        EXPECT_EQ(s.Start, 30.0);
    }
    EXPECT_TRUE(LabelledPieSlices(QRectF(0, 0, 10, 10), 0, 1, {}, {"x"}).empty());
}

// The airflow channel of a synthetic night, written as its filtered .flt file.
QString WriteFlt(const vtest::TempDir& dir, int samples, std::vector<std::int16_t>* values) {
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.hours = 0.05;
    plan.seed = 33;
    const fixtures::Night night = fixtures::Generate(plan);
    const fixtures::Channel* flow = night.Find(fixtures::SignalKind::Flow);
    EXPECT_NE(flow, nullptr);
    EXPECT_GE(static_cast<int>(flow->digital.size()), samples);
    values->assign(flow->digital.begin(), flow->digital.begin() + samples);
    const QString path = dir.file("Flow.flt");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (std::int16_t v : *values) {
        const char le[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        f.write(le, 2);
    }
    return path;
}

WaveData MappedWave(const platform::MappingHandle& mapping, std::int64_t first, std::int64_t end) {
    WaveData w;
    w.Source.Mapping = mapping;
    w.Source.FirstSample = first;
    w.Source.EndSample = end;
    return w;
}

RulerRecord WaveRuler() {
    RulerRecord r;
    r.RulerB = Scale(0, 1000);
    r.RulerL = Scale(-32768, 32767);
    r.RulerR = Scale(0, 100);
    r.RulerT = Scale(0, 50);
    return r;
}

TEST_F(FigureGeometry, WaveOverAMappedFltReducesToColumns) {
    vtest::TempDir dir;
    std::vector<std::int16_t> values;
    const QString path = WriteFlt(dir, 3000, &values);
    const platform::MappingHandle mapping =
        platform::CreateFileMapping(path, platform::kOpenReadWrite, platform::PAGE_READWRITE, 0);
    ASSERT_TRUE(mapping);
    const RulerRecord ruler = WaveRuler();
    const QRect item(20, 10, 100, 60);
    const int viewsBefore = platform::LiveViewCount();
    WaveLayout layout;
    {
        const WaveData wave = MappedWave(mapping, 500, 1500);
        WaveSamples samples(wave);
        ASSERT_EQ(samples.Count(), 1000);
        EXPECT_EQ(samples.Data()[0], values[500]);
        layout = LayoutWave(samples.Data(), samples.Count(), WaveAxesFor(wave, item, ruler));
    }
    EXPECT_EQ(platform::LiveViewCount(), viewsBefore);  // the view went with the samples
    ASSERT_EQ(layout.Columns.size(), 101u);
    EXPECT_TRUE(layout.Samples.empty());
    const std::int16_t* night = values.data() + 500;
    for (int i = 0; i <= 100; ++i) {
        // Column i holds samples round(1000 i / 101) up to round(1000 (i + 1) / 101).
        const int begin = (2000 * i + 101) / 202, end = (2000 * (i + 1) + 101) / 202;
        const auto [mn, mx] = std::minmax_element(night + begin, night + end);
        const WaveColumnEntry& c = layout.Columns[static_cast<size_t>(i)];
        ASSERT_EQ(c.Time, 20 + i);
        EXPECT_EQ(c.First, night[begin]) << i;
        EXPECT_EQ(c.Last, night[end - 1]) << i;
        EXPECT_EQ(c.Min, *mn) << i;
        EXPECT_EQ(c.Max, *mx) << i;
    }
    EXPECT_EQ((2000 * 1 + 101) / 202, 10);  // the first column covers samples 0 to 9
    const WaveColumnEntry& c0 = layout.Columns[0];
    EXPECT_EQ(c0.PosMin, static_cast<int>(10 + 60.0 * (c0.Min + 32768) / 65535));
    // Each column's bar, then the joint to the next column: 101 + 100 lines.
    EXPECT_EQ(WaveLines(layout, false).size(), 201u);

    // A range past the mapping's end is clamped to it; one wholly outside reads nothing.
    EXPECT_EQ(WaveSamples(MappedWave(mapping, 2900, 9000)).Count(), 100);
    EXPECT_EQ(WaveSamples(MappedWave(mapping, -50, 10)).Count(), 10);
    EXPECT_EQ(WaveSamples(MappedWave(mapping, 5000, 9000)).Count(), 0);
    EXPECT_EQ(WaveSamples(MappedWave(mapping, 200, 100)).Count(), 0);
    EXPECT_EQ(WaveSamples(MappedWave(nullptr, 0, 10)).Count(), 0);
}

TEST_F(FigureGeometry, AWaveNeverKeepsItsMappingAlive) {
    vtest::TempDir dir;
    std::vector<std::int16_t> values;
    const QString path = WriteFlt(dir, 200, &values);
    platform::MappingHandle mapping = platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READONLY, 0);
    ASSERT_TRUE(mapping);
    WaveData wave = MappedWave(mapping, 0, 200);
    WaveData copy = wave;
    EXPECT_TRUE(copy == wave);
    EXPECT_EQ(WaveSamples(copy).Count(), 200);
    mapping.reset();  // the case closed its files
    EXPECT_EQ(WaveSamples(copy).Count(), 0);
}

TEST_F(FigureGeometry, WaveEntriesSpansAndDirections) {
    std::vector<std::int16_t> samples(50);
    std::iota(samples.begin(), samples.end(), 0);
    WaveData direct;
    direct.BDirect = 1;
    direct.Source.Samples = samples.data();
    direct.Source.SampleCount = 50;
    const RulerRecord ruler = WaveRuler();
    const QRect item(10, 0, 100, 40);
    WaveSamples held(direct);
    ASSERT_EQ(held.Data(), samples.data());  // direct samples are used in place

    WaveLayout l = LayoutWave(held.Data(), held.Count(), WaveAxesFor(direct, item, ruler));
    ASSERT_EQ(l.Samples.size(), 50u);
    EXPECT_TRUE(l.Columns.empty());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(l.Samples[static_cast<size_t>(i)].Time, 10 + 2 * i);
    EXPECT_EQ(WaveLines(l, false).size(), 49u);

    // Vertical: time runs down from the top over 25 rows (26 columns), values
    // across the width on the horizontal side (B: 0..1000).
    WaveData vert = direct;
    vert.Vert = 1;
    vert.Base.RulerDependOffset = 1;
    l = LayoutWave(samples.data(), 50, WaveAxesFor(vert, QRect(0, 0, 200, 25), ruler));
    ASSERT_EQ(l.Columns.size(), 26u);
    EXPECT_EQ(l.Columns[1].Time, 1);
    const std::vector<QLine> lines = WaveLines(l, true);
    EXPECT_EQ(lines[0].y1(), 0);
    EXPECT_EQ(lines[0].x1(), 0);                // value 0 at the left
    EXPECT_EQ(lines.back().y1(), 25);
    EXPECT_EQ(l.Columns.back().PosMax, 9);      // 49 of 1000 across 200 pixels, truncated

    // A ruler range on the time axis: 250..750 of 0..1000 over 100 pixels.
    WaveData ranged = direct;
    ranged.BRange = 1;
    ranged.Source.RangeBegin = 250;
    ranged.Source.RangeEnd = 750;
    const WaveAxes axes = WaveAxesFor(ranged, item, ruler);
    EXPECT_EQ(axes.TimeStart, 35);
    EXPECT_EQ(axes.Span, 50);
    ranged.Source.RangeEnd = 250;
    EXPECT_TRUE(LayoutWave(samples.data(), 50, WaveAxesFor(ranged, item, ruler)).Samples.empty());
    ranged.Source.RangeEnd = 100;
    EXPECT_TRUE(LayoutWave(samples.data(), 50, WaveAxesFor(ranged, item, ruler)).Samples.empty());

    // No samples, a zero-width item, or a ruler choice naming no sides: nothing.
    WaveData none;
    EXPECT_EQ(WaveSamples(none).Count(), 0);
    EXPECT_TRUE(LayoutWave(samples.data(), 50, WaveAxesFor(direct, QRect(0, 0, 0, 40), ruler)).Samples.empty());
    WaveData odd = direct;
    odd.Base.RulerDependOffset = 4;
    EXPECT_FALSE(WaveAxesFor(odd, item, ruler).Valid);
    EXPECT_TRUE(LayoutWave(samples.data(), 50, WaveAxesFor(odd, item, ruler)).Samples.empty());
}

RulerSide LeftSide() {
    RulerSide s = Scale(0, 10, 0, 2.5);
    s.DrawLine = 1;
    s.LineMaxNum = 5;
    s.LineLen = 2;
    s.DrawComm = 1;
    s.CommFlag = 0;
    s.CommStartIdx = 0;
    s.CommSpan = 2;
    s.CommMaxNum = 3;
    s.DesimalNum = 1;
    return s;
}

TEST_F(FigureGeometry, RulerSideTicksAndValueLabels) {
    const QRect rect(100, 50, 300, 200);
    RulerSideState st;
    RulerSide s = LeftSide();
    EXPECT_EQ(PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st), 0);
    EXPECT_EQ(st.TickPositions, (std::vector<int>{50, 100, 150, 200, 250}));
    EXPECT_EQ(st.TickLength, 8);
    EXPECT_EQ(RulerTickLine(RulerEdge::Left, rect, st.TickLength, 100), QLine(92, 100, 100, 100));
    EXPECT_EQ(st.LabelTexts, (std::vector<QString>{"0.0", "5.0", "10.0"}));
    EXPECT_EQ(st.LabelAnchors, (std::vector<QPointF>{{91, 50}, {91, 150}, {91, 250}}));
    EXPECT_TRUE(RulerSideDrawsLabels(s, st));

    s.CommFlag = 1;
    s.CommMaxNum = 2;
    EXPECT_EQ(PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st), 0);
    EXPECT_EQ(st.LabelTexts, (std::vector<QString>{"0.0", "5.0"}));
    EXPECT_EQ(st.LabelAnchors, (std::vector<QPointF>{{99, 100}, {99, 200}}));
    s.CommMaxNum = 3;  // the third label has no next tick: the side shows none
    EXPECT_EQ(PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st), 1);
    EXPECT_EQ(st.LabelTexts.size(), 3u);
    EXPECT_EQ(st.LabelAnchors.size(), 2u);
    EXPECT_FALSE(RulerSideDrawsLabels(s, st));

    // The other sides stand outside the other edges.
    s = LeftSide();
    RulerSideState r, t, b;
    PrepareRulerSide(s, RulerEdge::Right, rect, 4.0, r);
    PrepareRulerSide(s, RulerEdge::Top, rect, 4.0, t);
    PrepareRulerSide(s, RulerEdge::Bottom, rect, 4.0, b);
    EXPECT_EQ(r.LabelAnchors[0], QPointF(409, 50));
    EXPECT_EQ(RulerTickLine(RulerEdge::Right, rect, 8, 50), QLine(408, 50, 400, 50));
    EXPECT_EQ(t.TickPositions, (std::vector<int>{100, 175, 250, 325, 400}));
    EXPECT_EQ(t.LabelAnchors[1], QPointF(250, 41));
    EXPECT_EQ(RulerTickLine(RulerEdge::Top, rect, 8, 175), QLine(175, 42, 175, 50));
    EXPECT_EQ(b.LabelAnchors[2], QPointF(400, 259));
    EXPECT_EQ(RulerTickLine(RulerEdge::Bottom, rect, 8, 175), QLine(175, 250, 175, 258));
}

TEST_F(FigureGeometry, RulerSideCases) {
    const QRect rect(100, 50, 300, 200);
    struct Case {
        const char* what;
        void (*edit)(RulerSide&);
        size_t labels;  // made
        bool draws;
    };
    const Case cases[] = {
        {"negative start skips two labels, three made of five", [](RulerSide& s) {
             s.LineMaxNum = 10; s.CommStartIdx = -2; s.CommSpan = 1; s.CommMaxNum = 5; }, 3, false},
        {"CommMaxNum 0 makes none and is no failure", [](RulerSide& s) { s.CommMaxNum = 0; }, 0, false},
        {"CommFlag 5 makes none", [](RulerSide& s) { s.CommFlag = 5; }, 0, false},
        {"no ticks: value labels find nothing", [](RulerSide& s) { s.LineMaxNum = 0; }, 0, false},
        {"comments at the ticks", [](RulerSide& s) { s.CommFlag = 2; s.ExComment = {"a", "b", "c", "d", "e"}; }, 3, true},
        {"comments beyond the list are not read", [](RulerSide& s) { s.CommFlag = 2; s.ExComment = {"a", "b"}; }, 1, false},
        {"empty comment list", [](RulerSide& s) { s.CommFlag = 3; }, 0, false},
    };
    for (const Case& c : cases) {
        RulerSide s = LeftSide();
        c.edit(s);
        RulerSideState st;
        PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st);
        EXPECT_EQ(st.LabelAnchors.size(), c.labels) << c.what;
        EXPECT_EQ(RulerSideDrawsLabels(s, st), c.draws) << c.what;
    }

    RulerSide s = LeftSide();
    s.SmallVal = s.LargeVal = 3;  // no span: every tick at coordinate 0
    RulerSideState st;
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st);
    EXPECT_EQ(st.TickPositions, (std::vector<int>(5, 0)));
    s = LeftSide();
    s.DesimalNum = 0;
    s.LineStartVal = 3;
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st);
    EXPECT_EQ(st.LabelTexts[0], "3");
    s.DesimalNum = -4;  // held to 0 decimals
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st);
    EXPECT_EQ(st.LabelTexts[0], "3");
    s = LeftSide();
    s.SmallVal = 10;
    s.LargeVal = 0;  // larger values nearer the top; values outside lie outside the span
    s.LineStartVal = -2.5;
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, st);
    EXPECT_EQ(st.TickPositions.front(), 300);
    EXPECT_EQ(st.TickPositions.back(), 100);

    // Labels only (DrawLine 0) keep the tick length of the last preparation with ticks.
    RulerSideState kept;
    s = LeftSide();
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, kept);
    s.DrawLine = 0;
    s.LineLen = 10;
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, kept);
    EXPECT_EQ(kept.TickLength, 8);
    RulerSideState fresh;
    PrepareRulerSide(s, RulerEdge::Left, rect, 4.0, fresh);
    EXPECT_EQ(fresh.LabelAnchors[0], QPointF(99, 50));
    // Neither ticks nor labels: the side keeps its last state.
    s.DrawComm = 0;
    EXPECT_EQ(PrepareRulerSide(s, RulerEdge::Left, QRect(), 4.0, kept), 0);
    EXPECT_EQ(kept.TickPositions.size(), 5u);
    // Rounding of negative positions: -2.7 + 0.5 truncates to -2.
    s = Scale(0, 10, -0.32, 1);
    s.DrawLine = 1;
    s.LineMaxNum = 1;
    PrepareRulerSide(s, RulerEdge::Top, QRect(0, 0, 100, 10), 1.0, st);
    EXPECT_EQ(st.TickPositions[0], -2);  // -3.2 + 0.5 = -2.7, toward zero
}

}  // namespace
