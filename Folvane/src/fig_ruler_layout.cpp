#include "Folvane/src/fig_ruler_layout.h"

#include <algorithm>

#include "Folvane/src/fig_math.h"

namespace folvane {

namespace {

bool AlongY(RulerEdge edge) { return edge == RulerEdge::Left || edge == RulerEdge::Right; }

// The anchor beyond the tick at t (modes 0 and 2), or at the edge, midway m
// to the next labelled tick (modes 1 and 3).
QPointF AtTick(RulerEdge edge, const QRect& r, int len, int t) {
    switch (edge) {
        case RulerEdge::Left: return QPointF(r.x() - len - 1, t);
        case RulerEdge::Right: return QPointF(r.x() + r.width() + len + 1, t);
        case RulerEdge::Top: return QPointF(t, r.y() - len - 1);
        default: return QPointF(t, r.y() + r.height() + len + 1);
    }
}

QPointF AtMiddle(RulerEdge edge, const QRect& r, int m) {
    switch (edge) {
        case RulerEdge::Left: return QPointF(r.x() - 1, m);
        case RulerEdge::Right: return QPointF(r.x() + r.width() + 1, m);
        case RulerEdge::Top: return QPointF(m, r.y() - 1);
        default: return QPointF(m, r.y() + r.height() + 1);
    }
}

}  // namespace

QLine RulerTickLine(RulerEdge edge, const QRect& r, int len, int t) {
    switch (edge) {
        case RulerEdge::Left: return QLine(r.x() - len, t, r.x(), t);
        case RulerEdge::Right: return QLine(r.x() + r.width() + len, t, r.x() + r.width(), t);
        case RulerEdge::Top: return QLine(t, r.y() - len, t, r.y());
        default: return QLine(t, r.y() + r.height(), t, r.y() + r.height() + len);
    }
}

int PrepareRulerSide(const RulerSide& s, RulerEdge edge, const QRect& rect, double pixelsPerMm, RulerSideState& state) {
    if (s.DrawLine == 0 && s.DrawComm == 0) return 0;
    state.TickPositions.clear();
    state.TickValues.clear();
    state.LabelAnchors.clear();
    state.LabelTexts.clear();
    const double a = AlongY(edge) ? rect.y() : rect.x();
    const double b = AlongY(edge) ? rect.y() + rect.height() : rect.x() + rect.width();
    for (int i = 0; i < s.LineMaxNum; ++i) {
        const double v = s.LineStartVal + i * s.LineSpan;
        state.TickPositions.push_back(RoundToPixel(MapLinear(a, b, s.SmallVal, s.LargeVal, v)));
        state.TickValues.push_back(v);
    }
    if (s.DrawLine != 0) state.TickLength = RoundToPixel(s.LineLen * pixelsPerMm);
    const int len = state.TickLength;
    const int ticks = static_cast<int>(state.TickPositions.size());
    const int comments = static_cast<int>(s.ExComment.size());
    // A precision the format cannot take is held to what a double can show.
    const int decimals = std::clamp(s.DesimalNum, 0, 17);
    for (int i = 0; i < s.CommMaxNum; ++i) {
        const long long kk = static_cast<long long>(s.CommStartIdx) + static_cast<long long>(i) * s.CommSpan;
        if (kk < 0) continue;
        const long long next = kk + s.CommSpan;
        switch (s.CommFlag) {
            case 0:
            case 1: {
                if (kk >= ticks) continue;
                const int k = static_cast<int>(kk);
                state.LabelTexts.push_back(QString::asprintf("%0.*f", decimals, state.TickValues[k]));
                if (s.CommFlag == 0) {
                    state.LabelAnchors.push_back(AtTick(edge, rect, len, state.TickPositions[k]));
                } else {
                    if (next < 0 || next >= ticks) return 1;
                    const int m = (state.TickPositions[k] + state.TickPositions[static_cast<int>(next)]) / 2;
                    state.LabelAnchors.push_back(AtMiddle(edge, rect, m));
                }
                break;
            }
            case 2:
            case 3: {
                if (kk >= comments) continue;
                if (i >= comments) return 1;
                state.LabelTexts.push_back(s.ExComment[static_cast<size_t>(i)]);
                const int k = static_cast<int>(kk);
                if (k >= ticks) return 1;
                if (s.CommFlag == 2) {
                    state.LabelAnchors.push_back(AtTick(edge, rect, len, state.TickPositions[k]));
                } else {
                    if (next < 0 || next >= ticks) return 1;
                    const int m = (state.TickPositions[k] + state.TickPositions[static_cast<int>(next)]) / 2;
                    state.LabelAnchors.push_back(AtMiddle(edge, rect, m));
                }
                break;
            }
            default: return 0;
        }
    }
    return 0;
}

}  // namespace folvane
