#include "controls/percent_bar_bands.h"

#include <algorithm>
#include <cstdlib>

std::vector<PercentBarBand> PercentBarBands(COLORREF start, COLORREF end, int clientWidth, int filledWidth) {
    std::vector<PercentBarBand> bands;
    filledWidth = std::clamp(filledWidth, 0, std::max(0, clientWidth));
    if (filledWidth == 0) return bands;
    const int dr = GetRValue(end) - GetRValue(start);
    const int dg = GetGValue(end) - GetGValue(start);
    const int db = GetBValue(end) - GetBValue(start);
    const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    if (steps == 0) {
        bands.push_back({0, filledWidth, start});
        return bands;
    }
    const double bandWidth = static_cast<double>(clientWidth) / steps;
    for (int i = 0; i < steps; ++i) {
        const int left = static_cast<int>(i * bandWidth);
        int right = static_cast<int>((i + 1) * bandWidth);
        if (right <= left) continue;
        const COLORREF c = RGB(GetRValue(start) + i * dr / steps, GetGValue(start) + i * dg / steps,
                               GetBValue(start) + i * db / steps);
        // The band that reaches the done share is drawn whole; the rest of
        // the bar from its edge is background.
        bands.push_back({left, right, c});
        if (right >= filledWidth) break;
    }
    return bands;
}
