#include "tests/Folvane/record_fixtures.h"

namespace ftest {

using namespace folvane;

BrushRecord Brush(int seed) {
    BrushRecord b;
    b.Type = seed % 4;
    b.ForeColor = 0xFF102030u + static_cast<std::uint32_t>(seed);
    b.BackColor = 0x80FFEEDDu - static_cast<std::uint32_t>(seed);
    b.HatchStyle = seed % 7;
    b.LineGBrushInfo = {0, 1, 2, 3, 1.5 + seed, -2.25, 4, 5, 10.125, 20.5, 45.0};
    return b;
}

PenRecord Pen(int seed) {
    PenRecord p;
    p.Type = seed % 3;
    p.Width = 0.25 * (seed + 1);
    p.DashStyle = 1;
    p.Align = 1;
    p.BgnCaps = 2;
    p.EndCaps = 3;
    p.LineJoin = 1;
    p.PenBrush = Brush(seed + 1);
    return p;
}

FontRecord Font(int seed) {
    FontRecord f;
    f.FtName = seed % 2 ? QStringLiteral("Arial") : QStringLiteral("宋体");
    f.Size = 9 + seed;  // whole: written as a whole number
    f.Style = 1;
    f.Unit = 2;
    f.PenBrush = Brush(seed + 2);
    return f;
}

TextFormat Align(int seed) { return {0, 1, 2, seed % 3, 1, 90.5}; }

FigureCommon Common(int id, int level) {
    FigureCommon c;
    c.CtrlID.ID = id;
    c.CtrlID.CtrlType = 7;
    c.CtrlID.GUID = QStringLiteral("{FIG-%1}").arg(id);
    c.RulerDependOffset = 1;
    c.RulerDependLT = 2;
    c.RulerDependSize = 3;
    c.ScaleDependOffset = 4;
    c.ScaleDependLT = 5;
    c.ScaleDependSize = 6;
    c.FigLevel = level;
    c.GroupFlag = 1;
    return c;
}

namespace {

PointList Points(int n, double base) {
    PointList list;
    for (int i = 0; i < n; ++i) list.push_back({base + i, base * 2 - i * 0.5});
    return list;
}

RectData RectD(int id, int level) {
    RectData d;
    d.PtList = Points(2, 1.0);
    d.Rect = {1.0, 2.0, 30.5, 40.25};
    d.ImagePath = QStringLiteral("./pic/logo.png");
    d.Base = Common(id, level);
    return d;
}

PieData PieD(int id, int level) {
    PieData d;
    d.PtList = Points(1, 3.0);
    d.Rect = {0.5, 0.5, 10.0, 10.0};
    d.StartAngle = 45.0;
    d.SweepAngle = -90.0;
    d.Base = Common(id, level);
    return d;
}

void FillLayer(FigureLayer& layer, int level, int firstId) {
    int id = firstId;
    auto order = [&](const FigureCommon& c) { layer.FigOrder.push_back(c.CtrlID); };
    LineFigure line = Line(id++, level);
    layer.DrawLine = {line, Line(id++, level)};
    layer.DrawBezier = {Line(id++, level)};
    layer.DrawRectangle = {{Pen(1), Brush(2), RectD(id++, level)}};
    layer.DrawEllipse = {{Pen(2), Brush(3), RectD(id++, level)}};
    layer.DrawPie = {{Pen(3), Brush(4), PieD(id++, level)}};
    layer.DrawArc = {{Pen(4), PieD(id++, level)}};
    PolyFigure poly{Pen(5), Brush(5), {}};
    poly.Data.FillMode = 1;
    poly.Data.PtList = Points(3, 2.0);
    poly.Data.OffsetPtList = Points(1, 0.5);
    poly.Data.Base = Common(id++, level);
    layer.DrawPoly = {poly};
    CurveFigure curve{Pen(6), {}};
    curve.Data.PtList = Points(4, 1.0);
    curve.Data.Tension = 0.5;
    curve.Data.Offset = 1;
    curve.Data.Segment = 2;
    curve.Data.Base = Common(id++, level);
    layer.DrawCurve = {curve};
    CloseCurveFigure closed;
    closed.Data.Tension = 0.75;
    closed.Data.FillMode = 1;
    closed.Data.PtList = Points(3, 4.0);
    closed.Data.Base = Common(id++, level);
    closed.Pen = Pen(7);
    closed.Brush = Brush(7);
    layer.DrawCloseCurve = {closed};
    ComplexFigure complex{Pen(8), Brush(8), {}};
    complex.Data.FillMode = 1;
    complex.Data.Base = Common(id++, level);
    complex.Data.Order = {{Common(90, 0).CtrlID, 1}, {Common(91, 0).CtrlID, 2}};
    complex.Data.DrawLine = {Line(92, 0).Data};
    complex.Data.DrawBezier = {Line(93, 0).Data};
    complex.Data.DrawRectangle = {RectD(94, 0)};
    complex.Data.DrawEllipse = {RectD(95, 0)};
    complex.Data.DrawPie = {PieD(96, 0)};
    complex.Data.DrawArc = {PieD(97, 0)};
    complex.Data.DrawPoly = {poly.Data};
    complex.Data.DrawCurve = {curve.Data};
    complex.Data.DrawCloseCurve = {closed.Data};
    layer.DrawComplex = {complex};
    layer.DrawUnionComplex = {UnionComplexFigure{}};
    HistoFigure histo;
    histo.Data.Base = Common(id++, level);
    histo.Data.HistoType = 2;
    histo.Data.Index = 1;
    histo.Data.DetailCount = 3;
    histo.Data.DetailIndex = 2;
    histo.Data.Stand = 12.5;
    histo.Data.DrawComm = 1;
    histo.Data.PrimeValue = {1.5, 2.5, 3.5};
    histo.Data.SlaveValue = {0.25};
    histo.Data.CommValue = {QStringLiteral("AHI"), QStringLiteral("呼吸")};
    histo.Font = Font(3);
    histo.Align = Align(2);
    histo.Brush = Brush(9);
    histo.Pen = Pen(9);
    layer.DrawFHisto = {histo};
    FPieFigure pie;
    pie.Base = Common(id++, level);
    pie.TotalValue = 100.0;
    pie.StartDegree = 30.5;
    pie.Rect = {5.0, 6.0, 20.0, 20.0};
    pie.DrawComm = 1;
    pie.Comment = {QStringLiteral("Supine"), QStringLiteral("Left")};
    pie.Value = {60.0, 40.0};
    pie.Font = Font(4);
    pie.TextAlign = Align(1);
    pie.PenList = {Pen(1), Pen(2)};
    pie.BrushList = {Brush(1), Brush(2), Brush(3)};
    layer.DrawFPie = {pie};
    AutoWaveFigure wave;
    wave.Data.Vert = 1;
    wave.Data.BRange = 2;
    wave.Data.BDirect = 1;
    wave.Data.Base = Common(id++, level);
    wave.Pen = Pen(10);
    layer.DrawAutoWave = {wave};
    // The drawing order: every figure of the layer, as added.
    for (const auto& f : layer.DrawLine) order(f.Data.Base);
    for (const auto& f : layer.DrawPoly) order(f.Data.Base);
    order(pie.Base);
}

RulerSide Side(int seed) {
    RulerSide s;
    s.SmallVal = 0.5 + seed;
    s.LargeVal = 100.0;
    s.DrawLine = 1;
    s.LineStartVal = 2.5;
    s.LineSpan = 10.0;
    s.LineLen = 3.0;  // whole
    s.LineMaxNum = 11;
    s.RulerPen = Pen(seed);
    s.DrawComm = 1;
    s.CommFlag = 2;
    s.CommStartIdx = 3;
    s.CommSpan = 4;
    s.CommMaxNum = 5;
    s.DesimalNum = 1;
    s.RulerFont = Font(seed);
    s.RulerTAlign = Align(seed);
    s.ExComment = {QStringLiteral("0"), QStringLiteral("h%1").arg(seed)};
    return s;
}

}  // namespace

LineFigure Line(int id, int level) {
    LineFigure f;
    f.Pen = Pen(id);
    f.Data.PtList = Points(2, id);
    f.Data.OffSetList = Points(1, 0.5);
    f.Data.Base = Common(id, level);
    return f;
}

FieldBase FullRecord(int seed) {
    FieldBase r;
    r.Header = {seed, 1, kAllPartsMask, QStringLiteral("{CTRL-%1}").arg(seed)};
    r.BK.BkBrush = Brush(seed);
    r.BK.HPen = Pen(seed + 1);
    r.BK.VPen = Pen(seed + 2);
    r.BK.Data = {0, 3, 4, QStringLiteral("./bk.png")};
    r.Content.Font = Font(seed);
    r.Content.TAlign = Align(seed);
    r.Content.Data = {0, 1, QStringLiteral("Lowest SpO2 最低血氧 \"<&>\"")};
    r.Ruler = {Side(1), Side(2), Side(3), Side(4)};
    r.Border = {Pen(1), Pen(2), Pen(3), Pen(4)};
    // Every figure kind in the bottom layer; one line in each of the others.
    FillLayer(r.LevelB, 0, 100);
    r.LevelM.DrawLine = {Line(200, 1)};
    r.LevelM.FigOrder = {r.LevelM.DrawLine[0].Data.Base.CtrlID};
    r.LevelT.DrawLine = {Line(300, 2)};
    r.LevelT.FigOrder = {r.LevelT.DrawLine[0].Data.Base.CtrlID};
    FlowStrFigure flow;
    flow.Data.Base = Common(400, 0);
    flow.Data.PtList = Points(2, 1.0);
    flow.Data.Text = QStringLiteral("Diagnosis: 阻塞性睡眠呼吸暂停");
    flow.Font = Font(5);
    flow.Align = Align(2);
    r.DrawFlowStr = {flow, flow};
    return r;
}

namespace {

FieldBase SmallRecord(int id, int ctrlType) {
    FieldBase r;
    r.Header = {id, ctrlType, kPartContent | kPartBorder, QStringLiteral("{SMALL-%1}").arg(id)};
    r.Content.Font = Font(id);
    r.Content.Data = {0, 1, QStringLiteral("SpO2 %1").arg(id)};
    r.Border.BorderB = Pen(id);
    return r;
}

}  // namespace

std::unique_ptr<ChartControl> FullChart(int id, int fields, bool full) {
    auto chart = std::make_unique<ChartControl>();
    FieldBase base = full ? FullRecord(id) : SmallRecord(id, kCtrlTypeChart);
    base.Header.CtrlType = kCtrlTypeChart;
    chart->SetBase(base);
    chart->SetCellRect({1, 2, 3, 4});
    chart->SetLogicalRect(10.5, 20.25, 80.0, 40.0);
    for (int i = 0; i < fields; ++i) {
        auto field = std::make_unique<ReportControl>();
        field->SetBase(SmallRecord(id * 10 + i, kCtrlTypeChartField));
        field->SetLogicalRect(11.0 + i, 21.0, 10.0, 10.0);
        chart->AppendChild(std::move(field));
    }
    return chart;
}

TemplateDocument GoldenDocument() {
    TemplateDocument doc;
    PageInfoRecord& info = doc.PageInfo;
    info.PaperType = 9;
    info.Unit = 1;
    info.PaperDirect = 1;
    info.LeftMargin = 1;
    info.LeftMarginVal = 15.5;
    info.TopMargin = 1;
    info.TopMarginVal = 10.0;
    info.RightMargin = 0;
    info.RightMarginVal = 12.25;
    info.BottomMargin = 1;
    info.BottomMarginVal = 8.0;
    info.PenLeft = Pen(1);
    info.PenRight = Pen(2);
    info.PenTop = Pen(3);
    info.PenBottom = Pen(4);
    info.VSpan = 2.5;
    info.HSpan = 3.5;
    info.DrawPageNum = 1;
    info.PageNumStyle = 2;
    info.PageNumPos = 3;
    auto first = std::make_unique<TemplatePage>();
    first->PageField.SetBase(FullRecord(1));
    first->PageField.SetLogicalRect(0.0, 0.0, 210.0, 297.0);
    first->Controls.push_back(FullChart(2, 2, true));
    first->Controls.push_back(FullChart(3, 0, false));
    doc.Pages.push_back(std::move(first));
    auto second = std::make_unique<TemplatePage>();
    FieldBase pageBase;
    pageBase.Header = {2, 0, kPartContent | kPartBorder, QStringLiteral("{PAGE-2}")};
    pageBase.Content.Data.Text = QStringLiteral("第二页");
    second->PageField.SetBase(pageBase);
    second->Controls.push_back(FullChart(4, 1, false));
    doc.Pages.push_back(std::move(second));
    return doc;
}

}  // namespace ftest
