#pragma once

// The drawing records and constants the page painters are written against:
// fonts described by height in device units, pens and brushes by style, the
// DrawText and text-alignment flags, and colours as 0x00BBGGRR words.

#include <QColor>
#include <QRect>
#include <utility>

#include "platform/util/mul_div.h"
#include <QString>
#include <cstdint>

namespace platform {

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline QColor ColorFromRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

enum PenStyle { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum BrushStyle { BS_SOLID = 0, BS_HOLLOW = 1, BS_HATCHED = 2 };
enum HatchStyle {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5
};

enum DrawTextFormat : unsigned {
    DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800, DT_EDITCONTROL = 0x2000, DT_END_ELLIPSIS = 0x8000
};

enum TextAlign : unsigned {
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24
};

enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };

enum FontWeight { FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700 };
enum FontQuality { DEFAULT_QUALITY = 0, PROOF_QUALITY = 2, ANTIALIASED_QUALITY = 4 };
enum PitchAndFamily { FF_ROMAN = 16 };

enum DeviceCap { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSX = 88, LOGPIXELSY = 90 };

// The screen resolution point fonts are converted at.
constexpr int kScreenDpi = 96;

// A rectangle by its four edges; right and bottom are exclusive.
struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
    bool operator==(const CRect&) const = default;
};

// Height in device units: negative asks for the character (em) height,
// positive for the cell height, 0 for the default. Escapement in tenths of a
// degree counter-clockwise (-900 runs down the page).
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LOGFONT&) const = default;
};

// A font given in tenths of a point, made without a device: the height
// becomes -(screen pixels), read as device units where it is selected.
LOGFONT PointFontIndirect(LOGFONT font);

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
};

struct LOGPEN {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool operator==(const LOGPEN&) const = default;
};

struct LOGBRUSH {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = 0;
    bool operator==(const LOGBRUSH&) const = default;
};

inline LOGPEN MakePen(int style, int width, COLORREF color) { return LOGPEN{style, width, color}; }
inline LOGBRUSH SolidBrush(COLORREF color) { return LOGBRUSH{BS_SOLID, color, 0}; }
inline LOGBRUSH HollowBrush() { return LOGBRUSH{BS_HOLLOW, 0, 0}; }

}  // namespace platform
