#include "app/gdi_text.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <cstdlib>

int PointHeightToLogical(int tenthsOfPoint, const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 96;
    const long long h = static_cast<long long>(std::abs(tenthsOfPoint)) * dpi / 720;
    if (h == 0 && tenthsOfPoint != 0) return 1;
    return static_cast<int>(h);
}

namespace {
void ApplyStyle(QFont* font, const LOGFONT& lf) {
    if (!lf.lfFaceName.isEmpty()) font->setFamily(lf.lfFaceName);
    font->setWeight(static_cast<QFont::Weight>(qBound(1, lf.lfWeight > 0 ? lf.lfWeight : 400, 1000)));
    font->setItalic(lf.lfItalic);
    font->setUnderline(lf.lfUnderline);
    font->setStrikeOut(lf.lfStrikeOut);
}
}  // namespace

QFont PointFontFromLogFont(const LOGFONT& lf, const QPaintDevice* device) {
    QFont font;
    ApplyStyle(&font, lf);
    font.setPixelSize(qMax(1, PointHeightToLogical(lf.lfHeight, device)));
    return font;
}

QFont FontFromLogFont(const LOGFONT& lf) {
    QFont font;
    ApplyStyle(&font, lf);
    font.setPixelSize(qMax(1, std::abs(lf.lfHeight)));
    return font;
}

LOGFONT LogFontFromFont(const QFont& font, const QPaintDevice* device) {
    LOGFONT lf;
    if (font.pixelSize() > 0) {
        lf.lfHeight = -font.pixelSize();
    } else {
        const int dpi = device ? device->logicalDpiY() : 96;
        lf.lfHeight = -static_cast<int>(font.pointSizeF() * dpi / 72.0);
    }
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic();
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
    lf.lfFaceName = font.family();
    return lf;
}

QSize GetTextExtent(QPainter* painter, const QString& text) {
    if (!painter) return {};
    const QFontMetrics fm(painter->font(), painter->device());
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void TextOut(QPainter* painter, int x, int y, const QString& text, int escapement) {
    if (!painter || text.isEmpty()) return;
    const QFontMetrics fm(painter->font(), painter->device());
    painter->save();
    painter->translate(x, y);
    if (escapement != 0) painter->rotate(-escapement / 10.0);
    painter->drawText(0, fm.ascent(), text);
    painter->restore();
}

int QtTextFlags(unsigned format) {
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (format & DT_NOCLIP) flags |= Qt::TextDontClip;
    return flags;
}

void DrawText(QPainter* painter, const QString& text, const QRect& rect, unsigned format) {
    if (!painter || text.isEmpty()) return;
    painter->save();
    if (!(format & DT_NOCLIP)) painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawText(rect, QtTextFlags(format), text);
    painter->restore();
}
