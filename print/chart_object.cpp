#include "print/chart_object.h"

using namespace platform;

CChartObject::CChartObject() = default;
CChartObject::~CChartObject() = default;

void CChartObject::SetChartFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    m_ChartFrame = MakeChartFrame(rect, ls, lw, lc, bc, cw, ch);
}
void CChartObject::SetPlotFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    m_PlotFrame = MakeChartFrame(rect, ls, lw, lc, bc, cw, ch);
}

void CChartObject::SetBand(CRect rect, const std::vector<int>& values, const std::vector<COLORREF>& colours,
                           int brushStyle, int lineStyle, COLORREF lineColor, int lineWidth) {
    Band = ChartBand{rect, values, colours, brushStyle, lineStyle, lineColor, lineWidth};
}

void CChartObject::SetSeries(const std::vector<TwoDoubleRecord>& series, int lineStyle, int lineWidth,
                             COLORREF lineColor, int brushStyle, COLORREF brushColor) {
    Series = series;
    m_AreaStyle = AreaStyle{brushStyle, lineStyle, lineColor, lineWidth, brushColor};
}

std::vector<QPoint> CChartObject::AreaPolygon(const CRect& plot, bool vertical) const {
    std::vector<QPoint> pts;
    const size_t n = Series.size();
    if (n == 0 || XAxis.Max == XAxis.Min || YAxis.Max == YAxis.Min) return pts;
    const double kx = plot.Width() / (XAxis.Max - XAxis.Min);
    const double ky = plot.Height() / (YAxis.Max - YAxis.Min);
    pts.resize(n + 2);
    for (size_t i = 0; i < n; ++i)
        pts[i + 1] = QPoint(static_cast<int>((Series[i].X - XAxis.Min) * kx), static_cast<int>((Series[i].Y - YAxis.Min) * ky));
    if (vertical) {
        pts[0] = QPoint(0, pts[1].y());
        pts[n + 1] = QPoint(0, pts[n].y());
    } else {
        pts[0] = QPoint(pts[1].x(), 0);
        pts[n + 1] = QPoint(pts[n].x(), 0);
    }
    for (QPoint& p : pts) p = QPoint(p.x() + plot.left, plot.bottom - p.y());
    return pts;
}

int CChartObject::Draw(CDC* dc, int left, int top, int right, int bottom, bool bandMode, bool vertical) {
    const CRect out(left, top, right, bottom);
    const ChartMapping m(m_ChartFrame.Rect, out);
    if (!dc || !m.valid || out.IsRectEmpty()) return 0;
    const CRect plot = m.Map(m_PlotFrame.Rect);
    DrawChartFrame(dc, m_ChartFrame, out);
    if (bandMode) DrawChartBand(dc, Band, vertical ? XAxis.Divisions : YAxis.Divisions, plot, vertical);
    else DrawChartFrame(dc, m_PlotFrame, plot);
    const std::vector<QPoint> pts = AreaPolygon(plot, vertical);
    if (!pts.empty()) {
        const LOGPEN oldPen = dc->SelectPen(MakePen(m_AreaStyle.LineStyle, m_AreaStyle.LineWidth, m_AreaStyle.LineColor));
        const LOGBRUSH oldBrush = dc->SelectBrush(LOGBRUSH{m_AreaStyle.BrushStyle, m_AreaStyle.BrushColor, 0});
        dc->Polygon(pts.data(), static_cast<int>(pts.size()));
        dc->SelectPen(oldPen);
        dc->SelectBrush(oldBrush);
    }
    DrawXAxis(dc, XAxis, m.Map(XAxis.Space));
    DrawYAxis(dc, YAxis, m.Map(YAxis.Space), out);
    return 1;
}
