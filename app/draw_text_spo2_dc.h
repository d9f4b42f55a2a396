#pragma once

// The "SpO2" drawers of draw_text_spo2.h for callers that hold the device
// context's own font description (heights in tenths of a point) and colour
// word: the report pages and their charts. Same rules, same results.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/gdi/gdi_types.h"

namespace platform {
class CDC;
}

QSize DrawTextSpO2(platform::CDC* dc, const QString& text, int x, int y, const platform::LOGFONT& pointFont,
                   platform::COLORREF colour, bool smallSubscript);
QSize DrawTextSpO2InBox(platform::CDC* dc, const QString& text, const QRect& rect, const platform::LOGFONT& pointFont,
                        unsigned format, platform::COLORREF colour, bool smallSubscript);
// A font in logical units (heights as the device context selects them), turned
// by its escapement (tenths of a degree; 900 or -900 is vertical text).
QSize DrawTextSpO2WithFont(platform::CDC* dc, const QString& text, int x, int y, const platform::LOGFONT& font,
                           platform::COLORREF colour, bool smallSubscript);
