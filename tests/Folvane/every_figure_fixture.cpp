#include "tests/Folvane/every_figure_fixture.h"

#include <memory>

#include "Folvane/src/chart_control.h"

namespace ftest {

namespace {

using namespace folvane;

BrushRecord Solid(std::uint32_t argb) {
    BrushRecord b;
    b.Type = 0;
    b.ForeColor = argb;
    return b;
}

PenRecord Pen(std::uint32_t argb, double width) {
    PenRecord p;
    p.Type = 0;
    p.Width = width;
    p.PenBrush = Solid(argb);
    return p;
}

FontRecord Font(double size, std::uint32_t argb, const char* face = "Arial") {
    FontRecord f;
    f.FtName = QString::fromUtf8(face);
    f.Size = size;
    f.Unit = 3;
    f.PenBrush = Solid(argb);
    return f;
}

// Figures are placed in millimetres from the chart's top-left corner.
FigureCommon Base(const char* guid, int groupFlag = 0) {
    FigureCommon b;
    b.CtrlID.GUID = QString::fromUtf8(guid);
    b.RulerDependLT = 2;
    b.RulerDependSize = 2;
    b.GroupFlag = groupFlag;
    return b;
}

CtrlHeader Order(int ctrlType, const char* guid) {
    CtrlHeader h;
    h.CtrlType = ctrlType;
    h.GUID = QString::fromUtf8(guid);
    return h;
}

PointList Points(std::initializer_list<PointF> pts) { return PointList(pts); }

constexpr std::uint32_t kBlue = 0xFF1F5FBFu, kRed = 0xFFC0392Bu, kGreen = 0xFF2E8B57u, kOrange = 0xFFE67E22u,
                         kPurple = 0xFF8E44ADu, kGrey = 0xFF555555u, kBlack = 0xFF000000u, kTeal = 0xFF16A085u;

// A chart of 60 x 48 mm at a cell of the 3 x 5 grid, its caption on top.
std::unique_ptr<ChartControl> Chart(int id, int cell, const QString& caption) {
    auto chart = std::make_unique<ChartControl>();
    FieldBase b;
    b.Header.ID = id;
    b.Header.CtrlType = 3;
    b.Header.ValidMask = kAllPartsMask;
    b.Header.GUID = QStringLiteral("{CHART-%1}").arg(id);
    b.Content.Data.Text = caption;
    b.Content.Font = Font(7, kBlack);
    b.Content.TAlign.AlignH = 1;
    for (PenRecord* p : {&b.Border.BorderL, &b.Border.BorderR, &b.Border.BorderT, &b.Border.BorderB})
        *p = Pen(0xFFB0B0B0u, 0.5);
    chart->SetBase(b);
    chart->SetLogicalRect(12 + 64.0 * (cell % 3), 18 + 54.0 * (cell / 3), 60, 48);
    return chart;
}

template <class Fig>
void Put(ReportControl& chart, std::vector<Fig> FigureLayer::*list, Fig fig, const FigureCommon& base) {
    FieldBase b;
    chart.GetBase(&b);
    (b.LevelB.*list).push_back(std::move(fig));
    CtrlHeader order = base.CtrlID;
    b.LevelB.FigOrder.push_back(order);
    chart.SetBase(b);
}

ComplexData RingAroundAHole(const char* prefix, double cx, double cy) {
    // One path of a square and a circle inside it: as an even-odd clip it is
    // a frame with a round hole, which the next member (a big square) fills.
    ComplexData d;
    const QString p = QString::fromUtf8(prefix);
    RectData outer;
    outer.Rect = {cx - 14, cy - 14, 28, 28};
    outer.Base = Base((p + "-OUT").toUtf8().constData(), 0);
    RectData hole;
    hole.Rect = {cx - 8, cy - 8, 16, 16};
    hole.Base = Base((p + "-HOLE").toUtf8().constData(), 1);
    RectData fill;
    fill.Rect = {cx - 20, cy - 20, 40, 40};
    fill.Base = Base((p + "-FILL").toUtf8().constData(), 1);
    d.DrawRectangle = {outer, fill};
    d.DrawEllipse = {hole};
    d.Order = {{Order(0, (p + "-OUT").toUtf8().constData()), 1},
               {Order(1, (p + "-HOLE").toUtf8().constData()), 1},
               {Order(0, (p + "-FILL").toUtf8().constData()), 2}};
    return d;
}

RulerSide Axis(double small, double large, double span, int ticks, int labelSpan, int labels) {
    RulerSide s;
    s.SmallVal = small;
    s.LargeVal = large;
    s.DrawLine = 1;
    s.LineStartVal = small;
    s.LineSpan = span;
    s.LineLen = 1.5;
    s.LineMaxNum = ticks;
    s.RulerPen = Pen(kGrey, 0.5);
    s.DrawComm = 1;
    s.CommFlag = 0;
    s.CommSpan = labelSpan;
    s.CommMaxNum = labels;
    s.RulerFont = Font(5, kGrey);
    return s;
}

}  // namespace

TemplateDocument MakeEveryFigureTemplate() {
    TemplateDocument doc;
    doc.PageInfo.PaperType = 0;
    auto page = std::make_unique<TemplatePage>();
    FieldBase pb;
    pb.Header.ID = EveryFigurePage();
    pb.Header.CtrlType = 0;
    pb.Header.ValidMask = 0;
    pb.Header.GUID = QStringLiteral("{PAGE-1}");
    page->PageField.SetBase(pb);
    page->PageField.SetLogicalRect(0, 0, 210, 297.1);

    int id = 100;
    int cell = 0;
    const auto next = [&](const char* caption) {
        return Chart(++id, cell++, QString::fromUtf8(caption));
    };

    auto line = next("DrawLine 折线");
    LineFigure lf;
    lf.Pen = Pen(kBlue, 1.5);
    lf.Data.PtList = Points({{6, 30}, {18, 12}, {30, 30}, {42, 12}, {54, 30}});
    lf.Data.OffSetList = Points({{0, 0}, {0, 10}});
    lf.Data.Base = Base("{FIG-LINE}");
    Put(*line, &FigureLayer::DrawLine, lf, lf.Data.Base);

    auto poly = next("DrawPoly 多边形");
    PolyFigure pf;
    pf.Pen = Pen(kBlack, 1);
    pf.Brush = Solid(kOrange);
    pf.Data.FillMode = 0;  // alternate: the star's middle stays open
    pf.Data.PtList = Points({{30, 8}, {40, 40}, {12, 20}, {48, 20}, {20, 40}});
    pf.Data.Base = Base("{FIG-POLY}");
    Put(*poly, &FigureLayer::DrawPoly, pf, pf.Data.Base);

    auto bez = next("DrawBezier 贝塞尔");
    LineFigure bf;
    bf.Pen = Pen(kPurple, 1.5);
    bf.Data.PtList = Points({{6, 36}, {14, 6}, {22, 6}, {30, 24}, {38, 42}, {46, 42}, {54, 12}});
    bf.Data.Base = Base("{FIG-BEZIER}");
    Put(*bez, &FigureLayer::DrawBezier, bf, bf.Data.Base);

    auto arc = next("DrawArc 弧");
    ArcFigure af;
    af.Pen = Pen(kRed, 2);
    af.Data.Rect = {10, 8, 40, 30};
    af.Data.StartAngle = 0;
    af.Data.SweepAngle = 270;
    af.Data.Base = Base("{FIG-ARC}");
    Put(*arc, &FigureLayer::DrawArc, af, af.Data.Base);

    auto pie = next("DrawPie 扇形");
    PieFigure pif;
    pif.Pen = Pen(kBlack, 1);
    pif.Brush = Solid(kGreen);
    pif.Data.Rect = {12, 8, 36, 34};
    pif.Data.StartAngle = -30;
    pif.Data.SweepAngle = 240;
    pif.Data.Base = Base("{FIG-PIE}");
    Put(*pie, &FigureLayer::DrawPie, pif, pif.Data.Base);

    auto ell = next("DrawEllipse 椭圆");
    RectFigure ef;
    ef.Pen = Pen(kBlack, 1);
    ef.Brush.Type = 3;
    ef.Brush.ForeColor = kBlue;
    ef.Brush.BackColor = 0xFFFFFFFFu;
    ef.Brush.LineGBrushInfo.Type = 2;
    ef.Brush.LineGBrushInfo.Degree = 0;
    ef.Data.Rect = {8, 9, 44, 30};
    ef.Data.Base = Base("{FIG-ELLIPSE}");
    Put(*ell, &FigureLayer::DrawEllipse, ef, ef.Data.Base);

    auto rect = next("DrawRectangle 矩形与图像");
    RectFigure rf;
    rf.Pen = Pen(kBlack, 1);
    rf.Brush = Solid(0xFFFFE9A8u);
    rf.Data.Rect = {6, 10, 48, 28};
    rf.Data.ImagePath = QStringLiteral(".\\every_figure_logo.png");
    rf.Data.Base = Base("{FIG-RECT}");
    Put(*rect, &FigureLayer::DrawRectangle, rf, rf.Data.Base);

    auto curve = next("DrawCurve 曲线");
    CurveFigure cf;
    cf.Pen = Pen(kTeal, 1.5);
    cf.Data.PtList = Points({{6, 36}, {18, 10}, {30, 30}, {42, 10}, {54, 36}});
    cf.Data.Tension = 0.5;
    cf.Data.Offset = 0;
    cf.Data.Segment = 4;
    cf.Data.Base = Base("{FIG-CURVE}");
    Put(*curve, &FigureLayer::DrawCurve, cf, cf.Data.Base);

    auto closed = next("DrawCloseCurve 闭合曲线");
    CloseCurveFigure ccf;
    ccf.Pen = Pen(kBlack, 1);
    ccf.Brush = Solid(0xFF9FD3F0u);
    ccf.Data.PtList = Points({{30, 8}, {52, 24}, {30, 40}, {8, 24}});
    ccf.Data.Tension = 0.5;
    ccf.Data.Base = Base("{FIG-CLOSECURVE}");
    Put(*closed, &FigureLayer::DrawCloseCurve, ccf, ccf.Data.Base);

    auto complex = next("DrawComplex 复合图形");
    ComplexFigure xf;
    xf.Brush = Solid(kRed);
    xf.Data = RingAroundAHole("{CX", 30, 26);
    xf.Data.Base = Base("{FIG-COMPLEX}");
    Put(*complex, &FigureLayer::DrawComplex, xf, xf.Data.Base);

    auto uni = next("DrawUnionComplex 区域并集");
    UnionComplexFigure uf;
    uf.Brush = Solid(kPurple);
    for (int k = 0; k < 2; ++k) {
        ComplexData member;
        RectData e;
        e.Rect = {10.0 + 16 * k, 10, 24, 28};
        const QByteArray g = QStringLiteral("{UN-E%1}").arg(k).toUtf8();
        e.Base = Base(g.constData(), 1);
        member.DrawEllipse = {e};
        member.Order = {{Order(1, g.constData()), 1}};
        member.Base = Base(QStringLiteral("{UN-%1}").arg(k).toUtf8().constData());
        member.Base.CtrlID.CtrlType = 9;
        uf.Data.DataList.push_back(member);
        uf.Data.ActList.push_back({member.Base.CtrlID, 1});
    }
    uf.Data.Base = Base("{FIG-UNION}");
    Put(*uni, &FigureLayer::DrawUnionComplex, uf, uf.Data.Base);

    auto histo = next("DrawFHisto 直方图");
    {
        FieldBase b;
        histo->GetBase(&b);
        b.Ruler.RulerL = Axis(0, 100, 10, 11, 5, 3);
        b.Ruler.RulerB = Axis(0, 5, 1, 6, 1, 6);
        b.Ruler.RulerL.DesimalNum = 0;
        b.Ruler.RulerB.RulerTAlign.AlignH = 1;
        b.Ruler.RulerL.RulerTAlign.AlignH = 2;
        b.Ruler.RulerL.RulerTAlign.AlignV = 1;
        b.Ruler.RulerL.SmallVal = 100;  // values grow upwards
        b.Ruler.RulerL.LargeVal = 0;
        b.Ruler.RulerL.LineStartVal = 100;
        b.Ruler.RulerL.LineSpan = -10;
        histo->SetBase(b);
    }
    HistoFigure hf;
    hf.Brush = Solid(kBlue);
    hf.Pen = Pen(kBlack, 0.5);
    hf.Font = Font(6, kBlack);
    hf.Align.AlignH = 1;
    hf.Align.AlignV = 2;
    hf.Data.HistoType = 3;
    hf.Data.Stand = 0.6;
    hf.Data.DetailCount = 1;
    hf.Data.DrawComm = 1;
    hf.Data.PrimeValue = {35, 80, 55, 20, 65};
    hf.Data.CommValue = {"35", "80", "55", "20", "65"};
    hf.Data.Base = Base("{FIG-HISTO}");
    hf.Data.Base.RulerDependOffset = 0;
    Put(*histo, &FigureLayer::DrawFHisto, hf, hf.Data.Base);

    auto fpie = next("DrawFPie 饼图");
    FPieFigure pc;
    pc.Rect = {12, 8, 36, 36};
    pc.StartDegree = -90;
    pc.TotalValue = 10;
    pc.Value = {4, 3, 2, 1};
    pc.Comment = {"40%", "30%", "20%", "10%"};
    pc.DrawComm = 1;
    pc.Font = Font(6, kBlack);
    pc.TextAlign.AlignH = 1;
    pc.TextAlign.AlignV = 1;
    pc.BrushList = {Solid(0xFFF1C40Fu), Solid(0xFF3498DBu), Solid(0xFFE74C3Cu), Solid(0xFF2ECC71u)};
    pc.PenList = {Pen(kBlack, 0.5), Pen(kBlack, 0.5), Pen(kBlack, 0.5), Pen(kBlack, 0.5)};
    pc.Base = Base("{FIG-FPIE}");
    Put(*fpie, &FigureLayer::DrawFPie, pc, pc.Base);

    auto wave = next("DrawAutoWave 波形");
    {
        FieldBase b;
        wave->GetBase(&b);
        b.Ruler.RulerB.SmallVal = 0;
        b.Ruler.RulerB.LargeVal = 1;
        b.Ruler.RulerL.SmallVal = 2047;  // larger values upwards
        b.Ruler.RulerL.LargeVal = -2048;
        wave->SetBase(b);
    }
    AutoWaveFigure wf;
    wf.Pen = Pen(kBlue, 0.5);
    wf.Data.Base = Base(EveryFigureWaveGuid());
    Put(*wave, &FigureLayer::DrawAutoWave, wf, wf.Data.Base);

    auto flow = next("DrawFlowStr 流动文字");
    {
        FieldBase b;
        flow->GetBase(&b);
        FlowStrFigure ff;
        ff.Data.Text = QString::fromUtf8("血氧 SpO2");
        ff.Data.PtList = Points({{8, 14}, {20, 26}, {32, 38}});
        ff.Data.Base = Base("{FIG-FLOW}");
        ff.Font = Font(8, kGreen);
        b.DrawFlowStr.push_back(ff);
        FlowStrFigure turned = ff;
        turned.Data.Text = QString::fromUtf8("旋转 30°");
        turned.Data.PtList = Points({{40, 16}});
        turned.Data.Base = Base("{FIG-FLOW-TURNED}");
        turned.Font = Font(8, kRed);
        turned.Align.Rotate = 1;
        turned.Align.RotDegree = 30;
        b.DrawFlowStr.push_back(turned);
        flow->SetBase(b);
    }

    for (auto* c : {&line, &poly, &bez, &arc, &pie, &ell, &rect, &curve, &closed, &complex, &uni, &histo, &fpie, &wave, &flow})
        page->Controls.push_back(std::move(*c));
    doc.Pages.push_back(std::move(page));
    return doc;
}

}  // namespace ftest
