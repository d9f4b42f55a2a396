#pragma once

// The drawing tools a control makes from its records: a pen from a pen
// record, a brush from a brush record, and the design-time outline pen.
// Codes are the drawing library's: dash styles 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 custom; caps 0 flat, 1 square, 2 round;
// hatch styles 0 horizontal, 1 vertical, 2 forward and 3 backward diagonal,
// 4 cross, 5 diagonal cross.

#include <QBrush>
#include <QPen>

#include <optional>

#include "Folvane/src/property_records.h"
#include "Folvane/src/view_params.h"

namespace folvane {

// No pen when the record's Type lies outside 0..2. The width is multiplied by
// the view's pen-width factor for measuring units 2 to 5; LineJoin is not applied.
std::optional<QPen> PenFromRecord(const PenRecord& record, const ViewParams* view);
// Type 0 solid, 1 hatch (in the fore colour; the back colour is the renderer's
// to lay under it); any other Type no brush.
std::optional<QBrush> BrushFromRecord(const BrushRecord& record);
// Grey 0xFF808080, width 1, dotted.
QPen OutlinePen();

QColor ColourFromArgb(std::uint32_t argb);

}  // namespace folvane
