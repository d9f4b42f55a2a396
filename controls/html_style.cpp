#include "controls/html_style.h"

namespace html {

void HtmlStyle::ResetToDefault() {
    HtmlStyle d;
    d.width = width;
    d.height = height;
    d.reserved1 = reserved1;
    d.reserved2 = reserved2;
    *this = d;
}

HtmlFont FontOfStyle(const HtmlStyle& style) {
    HtmlFont f;
    f.family = style.fontFamily;
    f.size = style.fontSize;
    f.weight = style.weight;
    f.italic = style.italic != 0;
    f.underline = style.underline != 0;
    f.strikeout = style.strikeout != 0;
    return f;
}

QFont ToQFont(const HtmlFont& font) {
    QFont q(font.family);
    q.setPixelSize(qMax(1, font.size));
    // Qt's weights run 1..1000 like the record's.
    q.setWeight(static_cast<QFont::Weight>(qBound(1, font.weight, 1000)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeout);
    return q;
}

}  // namespace html
