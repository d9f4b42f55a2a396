#pragma once

// Small number rules that the application and the conversion library share.

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// The value limited to the closed range between a and b, the bounds in either order.
inline int ClampToRange(int value, int a, int b) {
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    return value < lo ? lo : (value > hi ? hi : value);
}

// value + 0.5 truncated toward zero. Out-of-range input has no integer
// meaning: it saturates (not a number gives 0) instead of undefined behaviour.
inline int64_t RoundHalfUpToInt64(double value) {
    const double v = value + 0.5;
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// y0 + (y1 - y0) * (x - x0) / (x1 - x0); 0 when x0 equals x1.
inline double LinearMap(double y0, double y1, double x0, double x1, double x) {
    if (x0 == x1) return 0.0;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

}  // namespace platform
