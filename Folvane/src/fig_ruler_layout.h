#pragma once

// The geometry of a control's rulers: per side, the tick positions and
// values, and the label texts with their anchors. Every ruler stands outside
// the control's rectangle, its ticks touching the edge and pointing away.

#include <QLine>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane {

enum class RulerEdge { Left, Right, Top, Bottom };

struct RulerSideState {
    std::vector<int> TickPositions;  // y for left and right, x for top and bottom
    std::vector<double> TickValues;
    std::vector<QPointF> LabelAnchors;
    std::vector<QString> LabelTexts;
    int TickLength = 0;  // kept from the last preparation that drew ticks
};

// Recomputes the state of one side (a side with neither ticks nor labels
// keeps its state). 1 when a label needed a tick or comment that does not
// exist: the side then keeps what it made so far, which leaves it fewer
// anchors than CommMaxNum, and it draws no labels.
int PrepareRulerSide(const RulerSide& side, RulerEdge edge, const QRect& rect, double pixelsPerMm,
                     RulerSideState& state);

// The tick line of a side through position t.
QLine RulerTickLine(RulerEdge edge, const QRect& rect, int tickLength, int t);

// Labels are drawn only when every one of CommMaxNum was made.
inline bool RulerSideDrawsLabels(const RulerSide& side, const RulerSideState& state) {
    return side.DrawComm != 0 && side.CommMaxNum > 0 && state.LabelAnchors.size() >= static_cast<size_t>(side.CommMaxNum) &&
           state.LabelTexts.size() >= static_cast<size_t>(side.CommMaxNum);
}

}  // namespace folvane
