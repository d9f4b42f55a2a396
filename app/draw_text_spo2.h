#pragma once

// Texts holding "SpO2" drawn with the "2" as a subscript: smaller and
// lowered. Only the first "SpO2" of a text is treated; a text without it is
// drawn in one piece. The GDI-style calls draw on a device context and
// return (x at which the rest of the text starts, height of the subscript
// line), or the whole text's width and height when it has no "SpO2".

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include "app/gdi_text.h"

namespace platform {
class CDC;
}
class QPainter;

// Height of the subscript font for a main font height: x 0.7 truncated,
// x 0.9 truncated once more with the small-subscript flag.
int SubscriptHeight(int height, bool smallSubscript);

// Text whose escapement and orientation are both 900 or both -900.
bool IsVerticalLogFont(const LOGFONT& lf);

// Where the "2" goes, from the text's position, the width before "SpO2" (w0)
// and the size of "SpO" (wS, hS) in the main font.
QPoint SubscriptPosition(int x, int y, int w0, int wS, int hS, bool vertical, bool smallSubscript);

// The LOGFONT height is in tenths of a point.
QSize DrawTextSpO2(platform::CDC* dc, const QString& text, int x, int y, const LOGFONT& lf,
                   const QColor& colour, bool smallSubscript);
// The font's own height is used, in logical units. The escapement (tenths of
// a degree) is the font object's own: both it and the orientation at 900 or
// -900 make vertical text.
QSize DrawTextSpO2WithFont(platform::CDC* dc, const QString& text, int x, int y, const QFont& font,
                           const QColor& colour, bool smallSubscript, int escapement = 0);
// Each piece is drawn with DrawText into the rectangle (LOGFONT in tenths of
// a point). (0, 0) when the text before "SpO2" is already wider than it.
QSize DrawTextSpO2InBox(platform::CDC* dc, const QString& text, const QRect& rect, const LOGFONT& lf,
                        unsigned format, const QColor& colour, bool smallSubscript);
// Callers holding the device context's own font description and colour
// word (the report pages) use the same drawers through draw_text_spo2_dc.h.
// Painter variant: the "2" at 0.7 of the font's size, half the text's height
// lower. Horizontal centring when the alignment holds AlignHCenter.
void DrawTextSpO2Gdiplus(QPainter* graphics, const QString& text, const QFont& font,
                         const QRectF& layout, Qt::Alignment alignment, const QBrush& brush);
