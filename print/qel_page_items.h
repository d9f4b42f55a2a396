#pragma once

// What a section of the QEL report page puts on the page, worked out before
// anything is drawn: texts at their top-left corners and ruled lines. The
// sections lay themselves out into these lists, so their geometry can be
// checked without a device, and one painter draws them all alike.

#include <QString>
#include <vector>

#include "platform/gdi/dc.h"

struct QelPageText {
    int x = 0;
    int y = 0;
    QString text;
    bool smallFont = false;  // in the view's small font instead of the page font
};

struct QelPageLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct QelPageItems {
    std::vector<QelPageText> texts;
    std::vector<QelPageLine> lines;

    void Text(int x, int y, const QString& text, bool smallFont = false) { texts.push_back({x, y, text, smallFont}); }
    void Line(int x1, int y1, int x2, int y2) { lines.push_back({x1, y1, x2, y2}); }
    // The four edges of a box, clockwise from the top-left corner.
    void Frame(int left, int top, int right, int bottom);
    // The first text that is exactly this; null when none.
    const QelPageText* Find(const QString& text) const;
};

// Lines in the current pen, then every text with TextOut at its corner in the
// current font; texts marked small in smallFont, selected around them and the
// page font selected again afterwards.
void PaintQelItems(platform::CDC* dc, const QelPageItems& items, const platform::LOGFONT* smallFont);

// A label and its value as one text. The label texts of the language files
// carry no separator of their own in most cases, so one is put in unless the
// label already ends in a colon.
QString QelLabelled(const QString& label, const QString& value);

// trunc(factor × width + base) in double precision: the x of a text placed at
// a fraction of a section's width.
int QelFractionX(double factor, int width, int base);

// A point font size given for a 600-dpi printer, in the device's own pixels,
// so the pages look alike on a printer, a PDF and a coarser preview image.
int QelPrinterPixels(const platform::CDC* dc, int pixelsAt600);
