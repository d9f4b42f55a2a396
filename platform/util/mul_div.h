#pragma once

#include <cstdint>

namespace platform {

// a * b / c in 64-bit arithmetic, rounded to the nearest integer with halves
// away from zero. -1 when c is 0 or the result does not fit in 32 bits.
inline int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = static_cast<int64_t>(a) * b;
    int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int64_t half = den / 2;
    const int64_t r = num >= 0 ? (num + half) / den : (num - half) / den;
    if (r > 2147483647LL || r < -2147483647LL) return -1;
    return static_cast<int>(r);
}

}  // namespace platform
