#include "print/pie_chart.h"

#include <cmath>

using namespace platform;

CPieChart::CPieChart() : Pi(M_PI), TwoPi(2 * M_PI), FullCircle(360.0) {}
CPieChart::~CPieChart() = default;

namespace {
struct Circle {
    int cx, cy, r;
    explicit Circle(const CRect& o) : cx((o.left + o.right) / 2), cy((o.top + o.bottom) / 2), r((o.right - o.left) / 2) {}
};
}  // namespace

QPoint CPieChart::StartPoint(const CRect& out) const {
    const Circle c(out);
    const double a0 = Start * TwoPi;
    return QPoint(c.cx + static_cast<int>(std::cos(a0) * c.r), c.cy - static_cast<int>(std::sin(a0) * c.r));
}

QPoint CPieChart::EndPoint(const CRect& out) const {
    const Circle c(out);
    const double a1 = (Start + Sweep) * TwoPi;
    return QPoint(c.cx + static_cast<int>(std::cos(a1) * c.r + 0.5), c.cy - static_cast<int>(std::sin(a1) * c.r));
}

QPoint CPieChart::LabelCentre(const CRect& out) const {
    const Circle c(out);
    const double m = (Sweep * 0.5 + Start) * TwoPi;
    return QPoint(c.cx + static_cast<int>(std::cos(m) * 0.9 * c.r), c.cy - static_cast<int>(std::sin(m) * 0.9 * c.r));
}

int CPieChart::Paint(CDC* dc, const CRect& out, bool showLabel) const {
    if (!Drawn()) return 1;
    const QPoint s = StartPoint(out), e = EndPoint(out);
    const LOGPEN oldPen = dc->SelectPen(MakePen(LineStyle, LineWidth, LineColor));
    const LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(FillColor));
    dc->Pie(out.left, out.top, out.right, out.bottom, s.x(), s.y(), e.x(), e.y());
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    const ChartMapping m(Space, out);
    const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(LabelStyle, m.valid ? m.sy : 0)));
    const QSize size = dc->GetTextExtent(Label);
    const QPoint c = LabelCentre(out);
    CRect box(c.x() - (size.width() + 1) / 2, c.y() - (size.height() + 1) / 2, c.x() + (size.width() + 1) / 2,
              c.y() + (size.height() + 1) / 2);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (showLabel) dc->DrawText(Label, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetBkMode(oldMode);
    dc->SelectFont(old);
    return 1;
}
