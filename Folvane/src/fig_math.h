#pragma once

// Pixel rounding for the figure geometry, with the conversion service's
// linear map (draw_resources.h).

#include <cstdint>

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/folvane_globals.h"

namespace folvane {

// RoundToInt64 kept to the low 32 bits, as pixel coordinates are.
inline int RoundToPixel(double x) { return static_cast<int>(static_cast<std::int32_t>(RoundToInt64(x))); }

}  // namespace folvane
