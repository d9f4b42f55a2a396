#pragma once

// The colour pop-up's layout and colour table: a 19 x 12 grid of 9-pixel
// cells on a 10-pixel pitch (a grey column, then the 216 colours with 0x33
// steps), and below it the preview swatch, its hex text and the
// more-colours button. Coordinates are the palette's client pixels.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "controls/colorref.h"

constexpr int kPaletteWidth = 191;
constexpr int kPaletteHeight = 150;
constexpr int kPaletteColumns = 19;
constexpr int kPaletteRows = 12;
constexpr int kPaletteCellCount = kPaletteColumns * kPaletteRows;
constexpr int kPaletteGridHeight = 120;
constexpr int kPaletteMoreButtonId = 100;
const QRect kPalettePreviewRect(5, 125, 35, 18);       // (5, 125) to (40, 143)
const QPoint kPaletteTextPos(80, 127);
const QRect kPaletteMoreButtonRect(167, 126, 16, 16);

// Private messages between a colour control and its palette.
constexpr unsigned kMsgSetPaletteColor = 0x400 + 1;
constexpr unsigned kMsgMoreColors = 0x400 + 2;

// The colour of cell index = column + row x 19 (0 for an index outside).
COLORREF PaletteCellColor(int index);
// The cell under a client point: -1 outside the grid or on a grid line (x or
// y a multiple of 10).
int PaletteCellAt(const QPoint& client);
// The cell's 10 x 10 square (its swatch is the top-left 9 x 9 of it).
QRect PaletteCellRect(int index);
// The index of a colour in the table, -1 when it has no cell.
int PaletteCellOf(COLORREF colour);

// "%02X%02X%02X" of red, green, blue.
QString ColorHexText(COLORREF colour);
// The text a buddy edit gets: "#" and the hex text.
QString BuddyColorText(COLORREF colour);

// Top-left corner of the palette for a control (screen rectangle, right and
// bottom exclusive) on a screen: below the control's bottom-left corner, x
// kept on the screen; above the control when it would run off the bottom.
QPoint PalettePosition(const QRect& control, const QRect& screen);
