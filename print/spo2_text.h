#pragma once

// Text with the "2" of every "SpO2" drawn smaller and lowered, as the report
// pages print the oxygen saturation.

#include <QString>
#include <vector>

#include "platform/gdi/dc.h"

struct SpO2TextRun {
    QString text;
    bool subscript = false;
};
// The text cut into plain runs and the lowered "2" of each "SpO2".
std::vector<SpO2TextRun> SplitSpO2Text(const QString& text);

// The font of a lowered "2": two thirds of the height.
platform::LOGFONT SubscriptFont(const platform::LOGFONT& font);

// Draws from the point by the context's text alignment, in the point font
// made from the description (heights in tenths of a point).
void DrawTextSpO2(void* unused, platform::CDC* dc, const QString& text, QPoint start,
                  const platform::LOGFONT& pointFont, platform::COLORREF colour, int reserved);

// Into a box with DrawText flags; a text with "SpO2" is laid out in pieces
// (centred when the flags centre). The font is a point font as above.
void DrawTextSpO2InBox(platform::CDC* dc, const QString& text, platform::CRect box,
                       const platform::LOGFONT& pointFont, unsigned format, platform::COLORREF colour,
                       int flag);
