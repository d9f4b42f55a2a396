#include "controls/color_palette.h"

#include <algorithm>

COLORREF PaletteCellColor(int index) {
    if (index < 0 || index >= kPaletteCellCount) return 0;
    const int col = index % kPaletteColumns;
    const int row = index / kPaletteColumns;
    if (col == 0) {
        static constexpr int kGreys[kPaletteRows] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
        return RGB(kGreys[row], kGreys[row], kGreys[row]);
    }
    const int blue = (row % 6) * 0x33;
    const int green = ((col - 1) % 6) * 0x33;
    const int red = ((col - 1) / 6 + (row < 6 ? 0 : 3)) * 0x33;
    return RGB(red, green, blue);
}

int PaletteCellAt(const QPoint& p) {
    if (p.x() < 0 || p.y() < 0 || p.y() >= kPaletteGridHeight || p.x() >= kPaletteColumns * 10) return -1;
    if (p.x() % 10 == 0 || p.y() % 10 == 0) return -1;
    return p.x() / 10 + (p.y() / 10) * kPaletteColumns;
}

QRect PaletteCellRect(int index) {
    if (index < 0 || index >= kPaletteCellCount) return {};
    return QRect((index % kPaletteColumns) * 10, (index / kPaletteColumns) * 10, 10, 10);
}

int PaletteCellOf(COLORREF colour) {
    for (int i = 0; i < kPaletteCellCount; ++i) {
        if (PaletteCellColor(i) == colour) return i;
    }
    return -1;
}

QString ColorHexText(COLORREF c) {
    return QString::asprintf("%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
}

QString BuddyColorText(COLORREF c) { return QStringLiteral("#") + ColorHexText(c); }

QPoint PalettePosition(const QRect& control, const QRect& screen) {
    int x = control.left();
    int y = control.top() + control.height() - 1;
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.left() + screen.width() - kPaletteWidth));
    if (y > screen.top() + screen.height() - kPaletteHeight) y = std::max(screen.top(), control.top() - kPaletteHeight);
    return QPoint(x, y);
}
