#include "print/qel_page_items.h"

#include <cmath>

using namespace platform;

void QelPageItems::Frame(int left, int top, int right, int bottom) {
    Line(left, top, right, top);
    Line(right, top, right, bottom);
    Line(right, bottom, left, bottom);
    Line(left, bottom, left, top);
}

const QelPageText* QelPageItems::Find(const QString& text) const {
    for (const QelPageText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

void PaintQelItems(CDC* dc, const QelPageItems& items, const LOGFONT* smallFont) {
    if (!dc) return;
    for (const QelPageLine& l : items.lines) {
        dc->MoveTo(l.x1, l.y1);
        dc->LineTo(l.x2, l.y2);
    }
    const LOGFONT page = dc->GetCurrentFont();
    bool inSmall = false;
    for (const QelPageText& t : items.texts) {
        const bool wantSmall = t.smallFont && smallFont;
        if (wantSmall != inSmall) {
            dc->SelectFont(wantSmall ? *smallFont : page);
            inSmall = wantSmall;
        }
        dc->TextOut(t.x, t.y, t.text);
    }
    if (inSmall) dc->SelectFont(page);
}

QString QelLabelled(const QString& label, const QString& value) {
    QString l = label;
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    if (l.isEmpty()) return value;
    if (l.endsWith(QChar(0xFF1A))) return l + value;  // full-width colon: no blank after it
    if (l.endsWith(QLatin1Char(':'))) return l + QLatin1Char(' ') + value;
    // Chinese labels take the full-width colon.
    for (const QChar c : l)
        if (c.unicode() >= 0x2E80) return l + QChar(0xFF1A) + value;
    return l + QLatin1String(": ") + value;
}

int QelFractionX(double factor, int width, int base) {
    const double product = factor * static_cast<double>(width);
    return static_cast<int>(std::trunc(product + static_cast<double>(base)));
}

int QelPrinterPixels(const CDC* dc, int pixelsAt600) {
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 600;
    if (dpi <= 0) return pixelsAt600;
    return MulDiv(pixelsAt600, dpi, 600);
}
