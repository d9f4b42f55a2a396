#include "app/draw_text_spo2.h"
#include "app/draw_text_spo2_dc.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/gdi/dc.h"

namespace {

const QString kSpO2 = QStringLiteral("SpO2");
const QString kSpO = QStringLiteral("SpO");
const QString kTwo = QStringLiteral("2");

// Restores the painter's font and pen when a drawing call ends.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter* p) : m_p(p) { m_p->save(); }
    ~PainterStateGuard() { m_p->restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter* m_p;
};

// The main font and the subscript font of one drawing call.
struct SpO2Fonts {
    QFont main, sub;
};

// The set-up every drawing call shares: the main font and the colour
// selected on the context's painter (both restored when the call ends), then
// `draw(painter, subscriptFont)`. `fonts(device)` makes the call's fonts.
template <typename Fonts, typename Draw>
QSize DrawWithSpO2Fonts(platform::CDC* dc, const QColor& colour, Fonts fonts, Draw draw) {
    if (!dc || !dc->Painter()) return {};
    QPainter* p = dc->Painter();
    PainterStateGuard guard(p);
    const SpO2Fonts f = fonts(p->device());
    p->setFont(f.main);
    p->setPen(colour);
    return draw(p, f.sub);
}

// The shared placement of DrawTextSpO2 and DrawTextSpO2WithFont, with the
// main font selected; subFont is the subscript font.
QSize DrawAtPoint(QPainter* p, const QString& text, int x, int y, const QFont& subFont,
                  bool vertical, bool smallSubscript, int escapement) {
    const int pos = text.indexOf(kSpO2);
    if (pos < 0) {
        const QSize whole = GetTextExtent(p, text);
        TextOut(p, x, y, text, escapement);
        return whole;
    }
    int w0 = 0;
    if (pos > 0) {
        const QString head = text.left(pos);
        TextOut(p, x, y, head, escapement);
        w0 = GetTextExtent(p, head).width();
    }
    TextOut(p, x + w0, y, kSpO, escapement);
    const QSize spo = GetTextExtent(p, kSpO);
    const QFont mainFont = p->font();
    p->setFont(subFont);
    const QSize two = GetTextExtent(p, kTwo);
    const QPoint at = SubscriptPosition(x, y, w0, spo.width(), spo.height(), vertical, smallSubscript);
    TextOut(p, at.x(), at.y(), kTwo, escapement);
    p->setFont(mainFont);
    const QString rest = text.mid(pos + 4);
    const QSize restSize = GetTextExtent(p, rest);
    const int restX = at.x() + two.width();
    DrawText(p, rest, QRect(restX, y, restSize.width(), restSize.height()), DT_NOPREFIX | DT_NOCLIP);
    return QSize(restX, spo.height() / 2 + two.height() - 3);
}

}  // namespace

int SubscriptHeight(int height, bool smallSubscript) {
    int h = static_cast<int>(height * 0.7);
    if (smallSubscript) h = static_cast<int>(h * 0.9);
    return h;
}

bool IsVerticalLogFont(const LOGFONT& lf) {
    return (lf.lfEscapement == 900 && lf.lfOrientation == 900) ||
           (lf.lfEscapement == -900 && lf.lfOrientation == -900);
}

QPoint SubscriptPosition(int x, int y, int w0, int wS, int hS, bool vertical, bool smallSubscript) {
    QPoint at = vertical ? QPoint(x + w0 + 3 - hS / 3, y + wS) : QPoint(x + w0 + wS, y + hS / 3);
    if (smallSubscript) at.ry() -= 14;
    return at;
}

namespace {

// A LOGFONT in tenths of a point and its subscript, on the device.
auto PointFonts(const LOGFONT& lf, bool smallSubscript) {
    return [&lf, smallSubscript](QPaintDevice* device) {
        LOGFONT sub = lf;
        sub.lfHeight = SubscriptHeight(lf.lfHeight, smallSubscript);
        return SpO2Fonts{PointFontFromLogFont(lf, device), PointFontFromLogFont(sub, device)};
    };
}

}  // namespace

QSize DrawTextSpO2(platform::CDC* dc, const QString& text, int x, int y, const LOGFONT& lf,
                   const QColor& colour, bool smallSubscript) {
    return DrawWithSpO2Fonts(dc, colour, PointFonts(lf, smallSubscript), [&](QPainter* p, const QFont& sub) {
        return DrawAtPoint(p, text, x, y, sub, IsVerticalLogFont(lf), smallSubscript, lf.lfEscapement);
    });
}

QSize DrawTextSpO2WithFont(platform::CDC* dc, const QString& text, int x, int y, const QFont& font,
                           const QColor& colour, bool smallSubscript, int escapement) {
    LOGFONT lf;
    auto fonts = [&](QPaintDevice* device) {
        lf = LogFontFromFont(font, device);
        lf.lfEscapement = lf.lfOrientation = escapement;
        LOGFONT sub = lf;
        sub.lfHeight = SubscriptHeight(lf.lfHeight, smallSubscript);
        return SpO2Fonts{font, FontFromLogFont(sub)};
    };
    return DrawWithSpO2Fonts(dc, colour, fonts, [&](QPainter* p, const QFont& sub) {
        return DrawAtPoint(p, text, x, y, sub, IsVerticalLogFont(lf), smallSubscript, escapement);
    });
}

namespace {

// DrawTextSpO2InBox with the main font selected and the subscript font made.
QSize DrawInBox(QPainter* p, const QString& text, const QRect& rect, const QFont& subFont, unsigned format) {
    const QSize whole = GetTextExtent(p, text);
    const int pos = text.indexOf(kSpO2);
    if (pos < 0) {
        DrawText(p, text, rect, format);
        return whole;
    }
    const unsigned pieceFormat = format & ~DT_CENTER;
    const QString head = text.left(pos);
    const int w0 = GetTextExtent(p, head).width();
    int xs = rect.left();
    if ((format & DT_CENTER) && whole.width() <= rect.width())
        xs = rect.left() + rect.width() / 2 - whole.width() / 2;
    // The words before "SpO2" start where the whole text starts, so that the
    // pieces join up when the text is centred.
    if (!head.isEmpty()) DrawText(p, head, QRect(QPoint(xs, rect.top()), rect.bottomRight()), pieceFormat);
    if (w0 > rect.width()) return QSize(0, 0);
    const auto pieceRect = [&](int left) { return QRect(QPoint(left, rect.top()), rect.bottomRight()); };
    DrawText(p, kSpO, pieceRect(xs + w0), pieceFormat);
    const QSize spo = GetTextExtent(p, kSpO);
    const QFont mainFont = p->font();
    p->setFont(subFont);
    const QSize two = GetTextExtent(p, kTwo);
    const int twoX = xs + w0 + spo.width();
    DrawText(p, kTwo, QRect(QPoint(twoX, rect.top() + rect.height() / 3), rect.bottomRight()), pieceFormat);
    p->setFont(mainFont);
    const int restX = twoX + two.width();
    DrawText(p, text.mid(pos + 4), pieceRect(restX), pieceFormat);
    return QSize(restX, spo.height() / 2 + two.height() - 3);
}

}  // namespace

QSize DrawTextSpO2InBox(platform::CDC* dc, const QString& text, const QRect& rect, const LOGFONT& lf,
                        unsigned format, const QColor& colour, bool smallSubscript) {
    return DrawWithSpO2Fonts(dc, colour, PointFonts(lf, smallSubscript),
                             [&](QPainter* p, const QFont& sub) { return DrawInBox(p, text, rect, sub, format); });
}

void DrawTextSpO2Gdiplus(QPainter* graphics, const QString& text, const QFont& font,
                         const QRectF& layout, Qt::Alignment alignment, const QBrush& brush) {
    if (!graphics) return;
    QPainter* p = graphics;
    PainterStateGuard guard(p);
    p->setFont(font);
    p->setPen(QPen(brush, 1));
    const int pos = text.indexOf(kSpO2);
    if (pos < 0) {
        p->drawText(layout, static_cast<int>(alignment) | Qt::TextWordWrap, text);
        return;
    }
    const QFontMetricsF fm(font, p->device());
    const double wa = fm.horizontalAdvance(text);
    const double ha = fm.height();
    const int x0 = (alignment & Qt::AlignHCenter) ? static_cast<int>(layout.x() + layout.width() * 0.5 - wa * 0.5)
                                                  : static_cast<int>(layout.x());
    const int y0 = static_cast<int>(layout.y());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
    const QString head = text.left(pos + 3);
    const double wh = fm.horizontalAdvance(head);
    p->drawText(QRectF(x0, y0, wh, fm.height()), flags, head);
    QFont subFont(font.family());
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    subFont.setPixelSize(qMax(1, static_cast<int>(size * 0.7)));
    const QFontMetricsF fs(subFont, p->device());
    const double w2 = fs.horizontalAdvance(kTwo);
    p->setFont(subFont);
    p->drawText(QRectF(x0 + wh, y0 + ha * 0.5, w2, fs.height()), flags, kTwo);
    const QString rest = text.mid(pos + 4);
    if (!rest.isEmpty()) {
        p->setFont(font);
        p->drawText(QRectF(x0 + wh + w2, y0, fm.horizontalAdvance(rest), fm.height()), flags, rest);
    }
}

namespace {

QColor ColourOf(platform::COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The fonts exactly as the device context selects them: a point font by the
// framework's point rule, then the logical height as the context reads it.
QFont DcPointFont(const platform::LOGFONT& pointFont) { return platform::FontFromLogFont(platform::PointFontIndirect(pointFont)); }
platform::LOGFONT WithHeight(platform::LOGFONT font, int height) {
    font.lfHeight = height;
    return font;
}
bool IsVertical(const platform::LOGFONT& f) {
    return (f.lfEscapement == 900 && f.lfOrientation == 900) || (f.lfEscapement == -900 && f.lfOrientation == -900);
}

// The device context's point font and its subscript.
auto DcPointFonts(const platform::LOGFONT& pointFont, bool smallSubscript) {
    return [&pointFont, smallSubscript](QPaintDevice*) {
        return SpO2Fonts{DcPointFont(pointFont),
                         DcPointFont(WithHeight(pointFont, SubscriptHeight(pointFont.lfHeight, smallSubscript)))};
    };
}

}  // namespace

QSize DrawTextSpO2(platform::CDC* dc, const QString& text, int x, int y, const platform::LOGFONT& pointFont,
                   platform::COLORREF colour, bool smallSubscript) {
    return DrawWithSpO2Fonts(dc, ColourOf(colour), DcPointFonts(pointFont, smallSubscript),
                             [&](QPainter* p, const QFont& sub) {
                                 return DrawAtPoint(p, text, x, y, sub, IsVertical(pointFont), smallSubscript,
                                                    pointFont.lfEscapement);
                             });
}

QSize DrawTextSpO2InBox(platform::CDC* dc, const QString& text, const QRect& rect, const platform::LOGFONT& pointFont,
                        unsigned format, platform::COLORREF colour, bool smallSubscript) {
    return DrawWithSpO2Fonts(dc, ColourOf(colour), DcPointFonts(pointFont, smallSubscript),
                             [&](QPainter* p, const QFont& sub) { return DrawInBox(p, text, rect, sub, format); });
}

QSize DrawTextSpO2WithFont(platform::CDC* dc, const QString& text, int x, int y, const platform::LOGFONT& font,
                           platform::COLORREF colour, bool smallSubscript) {
    auto fonts = [&](QPaintDevice*) {
        return SpO2Fonts{platform::FontFromLogFont(font),
                         platform::FontFromLogFont(WithHeight(font, SubscriptHeight(font.lfHeight, smallSubscript)))};
    };
    return DrawWithSpO2Fonts(dc, ColourOf(colour), fonts, [&](QPainter* p, const QFont& sub) {
        return DrawAtPoint(p, text, x, y, sub, IsVertical(font), smallSubscript, font.lfEscapement);
    });
}
