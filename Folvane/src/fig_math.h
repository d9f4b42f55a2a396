#pragma once

// The conversion service's mapping and rounding for the figure geometry; the
// same arithmetic when no service is bound (tests of pure geometry).

#include <cstdint>

#include "Folvane/src/folvane_globals.h"
#include "engine/i_conversion.h"
#include "platform/util/number_rules.h"

namespace folvane {

// a + (b - a)(e - c)/(d - c); 0 when c equals d.
inline double MapLinear(double a, double b, double c, double d, double e) {
    if (IConversion* conv = Conversion()) return conv->MapLinear(a, b, c, d, e);
    return c == d ? 0.0 : a + (b - a) * (e - c) / (d - c);
}

// RoundToInt64 kept to the low 32 bits, as pixel coordinates are.
inline int RoundToPixel(double x) { return static_cast<int>(static_cast<std::int32_t>(RoundToInt64(x))); }

}  // namespace folvane
