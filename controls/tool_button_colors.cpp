#include "controls/tool_button_colors.h"

#include <algorithm>

COLORREF HotFaceColor(COLORREF c) {
    const auto ch = [](int v) { return std::min(255, (v + 80) * 3 / 4 + 1); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

COLORREF RaisedHighlight(COLORREF h) {
    const auto ch = [](int v) { return std::min(255, v + 10); };
    return RGB(ch(GetRValue(h)), ch(GetGValue(h)), ch(GetBValue(h)));
}

COLORREF ThemedFaceColor(bool themed, COLORREF raised, COLORREF face) {
    if (!themed) return face;
    switch (raised) {
        case 0xCF743B: return 0xF3C9AD;
        case 0x7AAA9D: return 0xB9DEDC;
        case 0xC9BEBC: return 0xF1E3E7;
        default: return face;
    }
}

COLORREF FrameShadowColor(bool themed, COLORREF raised, COLORREF buttonShadow) {
    if (raised == 0xC9BEBC) return 0x8D787C;
    return themed ? raised : buttonShadow;
}

COLORREF LightHighlightColor(COLORREF h) {
    const int r = GetRValue(h), g = GetGValue(h), b = GetBValue(h);
    const int m = 255 - std::max({r / 4, g / 4, b / 4});
    const int v = static_cast<int>(m - 0.14 * m);
    const auto ch = [v](int c) { return std::min(255, c / 4 + v); };
    return RGB(ch(r), ch(g), ch(b));
}
