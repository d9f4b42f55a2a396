#include "print/chart_element.h"

using namespace platform;

CChartElement::CChartElement() = default;
CChartElement::~CChartElement() = default;

CRect CChartElement::BarRect(bool vertical) const {
    const CRect& a = m_Area;
    const int len = static_cast<int>(m_Value * (vertical ? a.Height() : a.Width()));
    CRect r;
    if (vertical) {
        if (m_Align == 2) {
            r = {a.right - m_Thickness, a.bottom - len, a.right, a.bottom};
        } else {
            r.left = a.left;
            r.right = a.left + m_Thickness;
            if (m_Align == 1) {
                const int mid = (a.top + a.bottom) / 2;
                r.top = mid - len / 2 - 1;
                r.bottom = mid + len / 2 + 1;
            } else {
                r.top = a.top;
                r.bottom = a.top + len;
            }
        }
    } else {
        r.top = a.bottom - m_Thickness;
        r.bottom = a.bottom;
        if (m_Align == 1) {
            const int mid = (a.left + a.right) / 2;
            r.left = mid - len / 2 + 1;
            r.right = mid + len / 2;
        } else if (m_Align == 2) {
            r.left = a.right - len;
            r.right = a.right;
        } else {
            r.left = a.left;
            r.right = a.left + len;
        }
    }
    return r;
}

int CChartElement::Paint(CDC* dc, const CRect& plot, bool showCaption, bool vertical) const {
    const ChartMapping m(m_Space, plot);
    if (m_Space.IsRectEmpty() || !m.valid) return 0;
    const CRect bar = m.Map(BarRect(vertical));
    const LOGPEN oldPen = dc->SelectPen(MakePen(m_LineStyle, m_LineWidth, m_LineColor));
    const LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(m_FillColor));
    dc->Rectangle(bar);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    if (!showCaption) return 1;
    const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(m_CaptionStyle, m.sy)));
    const QSize s = dc->GetTextExtent(m_Caption);
    CRect box = vertical ? CRect(bar.right, bar.top, bar.right + s.width() + 2, bar.bottom)
                         : CRect(bar.left, bar.top - s.height() - 2, bar.right, bar.top);
    box.NormalizeRect();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(m_CaptionStyle.TextColor);
    dc->DrawText(m_Caption, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectFont(old);
    return 1;
}

CRect CChartElement::LegendRect(const CRect& r, const CRect& out) const {
    const ChartMapping m(m_LegendSpace, out);
    if (!m.valid) return {};
    return {out.left + static_cast<int>((r.left - m_LegendSpace.left) * m.sx),
            out.top + static_cast<int>((r.top - m_LegendSpace.top) * m.sy),
            out.right - static_cast<int>((m_LegendSpace.right - r.right) * m.sx),
            out.bottom - static_cast<int>((m_LegendSpace.bottom - r.bottom) * m.sy)};
}

int CChartElement::PaintLegend(CDC* dc, const CRect& legend) const {
    if (m_LegendBoxRect.IsRectEmpty()) return 0;
    const ChartMapping m(m_LegendSpace, legend);
    if (!m.valid) return 0;
    const LOGPEN oldPen = dc->SelectPen(MakePen(PS_SOLID, 2, RGB(255, 210, 24)));
    const LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(m_FillColor));
    dc->Rectangle(LegendRect(m_LegendBoxRect, legend));
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    ChartTextStyle style = m_LegendStyle;
    style.FontName = m_CaptionStyle.FontName;
    const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(style, m.sy)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text = LegendRect(m_LegendTextRect, legend);
    dc->DrawText(m_LegendText, &text, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetBkMode(oldMode);
    dc->SelectFont(old);
    return 1;
}
