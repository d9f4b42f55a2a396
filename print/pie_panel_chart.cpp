#include "print/pie_panel_chart.h"

using namespace platform;

CPiePanelChart::CPiePanelChart() = default;
CPiePanelChart::~CPiePanelChart() { ClearSlices(); }

void CPiePanelChart::SetLegendPanel(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    LegendPanel = PieLegendPanel{rect, cw, ch, ls, lw, lc, bc};
}

void CPiePanelChart::AddSlice(PieSliceDesc d) {
    auto s = std::make_unique<CPieChart>();
    double start = StartOffset;
    for (const auto& held : Slices) start += held->Sweep;
    s->Space = d.Space;
    s->Label = d.Label;
    s->Sweep = d.Sweep;
    s->Start = static_cast<float>(start);
    s->LegendSpace = d.LegendSpace;
    s->LegendText = d.LegendText;
    s->LegendBoxRect = d.LegendBoxRect;
    s->LabelStyle = d.Style;
    s->LegendStyle = d.Style;
    s->LineStyle = d.LineStyle;
    s->LineWidth = d.LineWidth;
    s->LineColor = d.LineColor;
    s->FillColor = d.FillColor;
    s->Unused = d.Unused;
    Slices.push_back(std::move(s));
}

void CPiePanelChart::ClearSlices() { Slices.clear(); }

int CPiePanelChart::Draw(CDC* dc, int left, int top, int right, int bottom, int, bool showLegend,
                         bool showLegendPanel) {
    const CRect out(left, top, right, bottom);
    const ChartMapping m(Space, out);
    if (!dc || !m.valid || out.IsRectEmpty()) return 0;
    const LOGPEN oldPen = dc->SelectPen(MakePen(LineStyle, LineWidth, LineColor));
    const LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(BackColor));
    dc->RoundRect(left, top, right, bottom, CornerWidth, CornerHeight);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    if (showLegend && showLegendPanel) {
        const CRect r = m.Map(LegendPanel.Rect);
        const LOGPEN p = dc->SelectPen(MakePen(LegendPanel.LineStyle, LegendPanel.LineWidth, LegendPanel.LineColor));
        const LOGBRUSH b = dc->SelectBrush(SolidBrush(LegendPanel.BackColor));
        dc->RoundRect(r.left, r.top, r.right, r.bottom, LegendPanel.CornerWidth, LegendPanel.CornerHeight);
        dc->SelectPen(p);
        dc->SelectBrush(b);
    }
    for (const auto& s : Slices) {
        if (s->Space.IsRectEmpty()) return 0;
        s->Paint(dc, m.Map(s->Space), LabelShown(s->Sweep));
        if (!showLegend) continue;
        const LOGPEN p = dc->SelectPen(MakePen(PS_SOLID, 2, s->FillColor));
        const LOGBRUSH b = dc->SelectBrush(SolidBrush(s->FillColor));
        dc->Rectangle(m.Map(s->LegendBoxRect));
        dc->SelectPen(p);
        dc->SelectBrush(b);
        CRect text = m.Map(s->LegendSpace);
        const double f = s->LegendSpace.Height() != 0 ? static_cast<double>(text.Height()) / s->LegendSpace.Height() : 0;
        const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(s->LegendStyle, f)));
        const int mode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(s->LegendText, &text, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc->SetBkMode(mode);
        dc->SelectFont(old);
    }
    return 1;
}
