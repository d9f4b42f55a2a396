#include "Folvane/src/fig_histo.h"

#include "Folvane/src/fig_math.h"

namespace folvane {

HistoLayout LayoutHisto(const HistoData& data, const QRect& rect, const RulerRecord& ruler) {
    HistoLayout layout;
    const RulerSide* a = &ruler.RulerL;  // vertical side: [y, y + h]
    const RulerSide* b = &ruler.RulerB;  // horizontal side: [x, x + w]
    switch (data.Base.RulerDependOffset) {
        case 1: a = &ruler.RulerR; break;
        case 2: b = &ruler.RulerT; break;
        case 3: a = &ruler.RulerR; b = &ruler.RulerT; break;
        default: break;
    }
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const int type = data.HistoType;
    if (type >= 0 && type <= 3) {
        const bool categoryVertical = type <= 1;
        const RulerSide& k = categoryVertical ? *a : *b;
        const RulerSide& v = categoryVertical ? *b : *a;
        const double k0 = categoryVertical ? y : x, k1 = categoryVertical ? y + h : x + w;
        const double v0 = categoryVertical ? x : y, v1 = categoryVertical ? x + w : y + h;
        for (size_t i = 0; i < data.PrimeValue.size(); ++i) {
            const double slot = k.LineStartVal + k.LineSpan * (data.Index + static_cast<double>(i));
            const double d = k.LineSpan;
            const double bw = d * data.Stand;
            const double g = slot + (d - bw) / 2;
            // MapLinear answers 0 for a DetailCount of 0: both ends are then g.
            const double s1 = g + MapLinear(0, bw, 0, data.DetailCount, data.DetailIndex);
            const double s2 = g + MapLinear(0, bw, 0, data.DetailCount, data.DetailIndex + 1);
            const int c1 = RoundToPixel(MapLinear(k0, k1, k.SmallVal, k.LargeVal, s1));
            const int c2 = RoundToPixel(MapLinear(k0, k1, k.SmallVal, k.LargeVal, s2));
            const int pv = RoundToPixel(MapLinear(v0, v1, v.SmallVal, v.LargeVal, data.PrimeValue[i]));
            RectI bar;
            QPointF label;
            switch (type) {
                case 0: bar = {x, c1, pv - x, c2 - c1}; label = QPointF(pv, c1 + (c2 - c1) / 2); break;
                case 1: bar = {pv, c1, x + w - pv, c2 - c1}; label = QPointF(pv, c1 + (c2 - c1) / 2); break;
                case 2: bar = {c1, y, c2 - c1, pv - y}; label = QPointF(c1 + (c2 - c1) / 2, pv); break;
                default: bar = {c1, pv, c2 - c1, y + h - pv}; label = QPointF(c1 + (c2 - c1) / 2, pv); break;
            }
            layout.Bars.push_back(bar);
            layout.LabelPoints.push_back(label);
        }
    }
    layout.Labels.assign(data.CommValue.begin(), data.CommValue.end());
    return layout;
}

RectI NormalizedBar(const RectI& bar) {
    RectI r = bar;
    if (r.RcWidth < 0) {
        r.RcL += r.RcWidth;
        r.RcWidth = -r.RcWidth;
    }
    if (r.RcHeight < 0) {
        r.RcT += r.RcHeight;
        r.RcHeight = -r.RcHeight;
    }
    return r;
}

}  // namespace folvane
