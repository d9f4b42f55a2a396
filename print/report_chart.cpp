#include "print/report_chart.h"

using namespace platform;

CReportChart::CReportChart() = default;
CReportChart::~CReportChart() { ClearElements(); }

void CReportChart::SetChartFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    m_ChartFrame = MakeChartFrame(rect, ls, lw, lc, bc, cw, ch);
}
void CReportChart::SetPlotFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    m_PlotFrame = MakeChartFrame(rect, ls, lw, lc, bc, cw, ch);
}
void CReportChart::SetLegendFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    m_LegendFrame = MakeChartFrame(rect, ls, lw, lc, bc, cw, ch);
}

void CReportChart::SetBand(CRect rect, const std::vector<int>& values, const std::vector<COLORREF>& colours,
                           int brushStyle, int lineStyle, COLORREF lineColor, int lineWidth) {
    Band.BandRect = rect;
    Band.BandValues = values;
    Band.BandColors = colours;
    Band.BandBrushStyle = brushStyle;
    Band.BandLineStyle = lineStyle;
    Band.BandLineColor = lineColor;
    Band.BandLineWidth = lineWidth;
}

void CReportChart::AddElement(ChartElementDesc d) {
    auto e = std::make_unique<CChartElement>();
    e->SetSpace(d.Space.left, d.Space.top, d.Space.right, d.Space.bottom);
    e->SetArea(d.Area.left, d.Area.top, d.Area.right, d.Area.bottom);
    e->SetCaption(d.Caption);
    e->SetValue(d.Value);
    e->SetThickness(d.Thickness);
    e->SetAlign(d.Align);
    e->SetLegendSpace(d.LegendSpace.left, d.LegendSpace.top, d.LegendSpace.right, d.LegendSpace.bottom);
    e->SetLegendBoxRect(d.LegendBoxRect.left, d.LegendBoxRect.top, d.LegendBoxRect.right, d.LegendBoxRect.bottom);
    e->SetLegendTextRect(d.LegendTextRect.left, d.LegendTextRect.top, d.LegendTextRect.right, d.LegendTextRect.bottom);
    e->SetLegendText(d.LegendText);
    e->SetCaptionStyle(d.CaptionStyle);
    e->SetLineStyle(d.LineStyle);
    e->SetLineWidth(d.LineWidth);
    e->SetLineColor(d.LineColor);
    e->SetFillColor(d.FillColor);
    e->SetLegendStyle(d.LegendStyle);
    Elements.push_back(std::move(e));
}

void CReportChart::ClearElements() { Elements.clear(); }

int CReportChart::Draw(CDC* dc, int left, int top, int right, int bottom, bool showCaptions, bool showLegend,
                       bool bandMode, bool vertical) {
    const CRect out(left, top, right, bottom);
    const ChartMapping m(m_ChartFrame.Rect, out);
    if (!dc || !m.valid || out.IsRectEmpty()) return 0;
    const CRect plot = m.Map(m_PlotFrame.Rect);
    const CRect xSpace = m.Map(XAxis.Space);
    const CRect ySpace = m.Map(YAxis.Space);
    const CRect legend = m.Map(m_LegendFrame.Rect);
    DrawChartFrame(dc, m_ChartFrame, out);
    if (bandMode) DrawChartBand(dc, Band, vertical ? XAxis.Divisions : YAxis.Divisions, plot, vertical);
    else DrawChartFrame(dc, m_PlotFrame, plot);
    for (const auto& e : Elements) e->Paint(dc, plot, showCaptions, vertical);
    DrawXAxis(dc, XAxis, xSpace);
    DrawYAxis(dc, YAxis, ySpace, out);
    if (showLegend) {
        DrawChartFrame(dc, m_LegendFrame, legend);
        for (const auto& e : Elements) e->PaintLegend(dc, legend);
    }
    return 1;
}
