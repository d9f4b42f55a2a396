#pragma once

// The geometry of a histogram figure: one bar per value on the scales of two
// of the control's ruler sides, with the point its label is anchored at.

#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane {

struct HistoLayout {
    std::vector<RectI> Bars;  // widths and heights may be negative
    std::vector<QPointF> LabelPoints;
    std::vector<QString> Labels;
};

// HistoType 0 grows bars rightwards from the left edge, 1 leftwards from the
// right edge, 2 downwards from the top, 3 upwards from the bottom; any other
// type lays out no bars. RulerDependOffset 0..3 picks the (vertical,
// horizontal) sides (L,B), (R,B), (L,T), (R,T); other values (L,B).
HistoLayout LayoutHisto(const HistoData& data, const QRect& rect, const RulerRecord& ruler);

// A bar turned so its width and height are not negative.
RectI NormalizedBar(const RectI& bar);

}  // namespace folvane
