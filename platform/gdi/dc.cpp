#include "platform/gdi/dc.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>
#include <QtMath>
#include <cmath>

#include "platform/fs/regular_file.h"

namespace platform {

LOGFONT PointFontIndirect(LOGFONT font) {
    font.lfHeight = -std::abs(MulDiv(kScreenDpi, font.lfHeight, 720));
    return font;
}

namespace {

// A printer's stock font before any report font is selected.
constexpr int kStockFontHeight = 16;
constexpr int kStockFontWidth = 7;

QFont BaseFont(const LOGFONT& lf) {
    QFont f(lf.lfFaceName.isEmpty() ? QStringLiteral("Arial") : lf.lfFaceName);
    f.setStyleStrategy(lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == PROOF_QUALITY
                           ? QFont::PreferAntialias
                           : QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    const int w = lf.lfWeight <= 0 ? FW_NORMAL : qBound(100, lf.lfWeight, 900);
    f.setWeight(static_cast<QFont::Weight>(w));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

}  // namespace

QFont FontFromLogFont(const LOGFONT& lf) {
    QFont f = BaseFont(lf);
    f.setPixelSize(100);
    const QFontMetricsF probe(f);
    int height = lf.lfHeight == 0 ? kStockFontHeight : lf.lfHeight;
    double pixels = std::abs(height);
    // A positive height is the cell (ascent + descent), the em is smaller.
    if (height > 0 && probe.ascent() + probe.descent() > 0) pixels = height * 100.0 / (probe.ascent() + probe.descent());
    f.setPixelSize(qMax(1, static_cast<int>(std::lround(pixels))));
    if (lf.lfWidth != 0) {
        const QFontMetricsF natural(f);
        if (natural.averageCharWidth() > 0) {
            const int stretch = qBound(50, static_cast<int>(std::lround(std::abs(lf.lfWidth) * 100.0 /
                                                                        natural.averageCharWidth())), 200);
            if (std::abs(stretch - 100) > 3) f.setStretch(stretch);
        }
    }
    return f;
}

CDC::CDC(QPainter* painter) : m_painter(painter) {
    // A painter that did not begin (a zero-sized target) has no transform to keep.
    if (m_painter && m_painter->isActive()) m_baseTransform = m_painter->worldTransform();
    m_font.lfHeight = kStockFontHeight;
    m_font.lfWidth = kStockFontWidth;
    m_font.lfWeight = FW_NORMAL;
    m_font.lfFaceName = QStringLiteral("Arial");
}

int CDC::GetDeviceCaps(int index) const {
    const QPaintDevice* d = m_painter ? m_painter->device() : nullptr;
    switch (index) {
    case LOGPIXELSX: return d ? d->logicalDpiX() : kScreenDpi;
    case LOGPIXELSY: return d ? d->logicalDpiY() : kScreenDpi;
    case HORZRES: return d ? d->width() : 0;
    case VERTRES: return d ? d->height() : 0;
    case BITSPIXEL: return d ? qMin(32, d->depth()) : 32;
    case PLANES: return 1;
    default: return 0;
    }
}

LOGFONT CDC::SelectFont(const LOGFONT& font) {
    LOGFONT old = m_font;
    m_font = font;
    return old;
}
LOGPEN CDC::SelectPen(const LOGPEN& pen) {
    LOGPEN old = m_pen;
    m_pen = pen;
    return old;
}
LOGBRUSH CDC::SelectBrush(const LOGBRUSH& brush) {
    LOGBRUSH old = m_brush;
    m_brush = brush;
    return old;
}
COLORREF CDC::SetTextColor(COLORREF colour) {
    const COLORREF old = m_textColor;
    m_textColor = colour;
    return old;
}
COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF old = m_bkColor;
    m_bkColor = colour;
    return old;
}
int CDC::SetBkMode(int mode) {
    const int old = m_bkMode;
    m_bkMode = mode;
    return old;
}
unsigned CDC::SetTextAlign(unsigned align) {
    const unsigned old = m_textAlign;
    m_textAlign = align;
    return old;
}

QPen CDC::QtPen() const {
    if (m_pen.style == PS_NULL) return QPen(Qt::NoPen);
    QPen pen(ColorFromRef(m_pen.color));
    pen.setWidth(qMax(1, m_pen.width));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    // Styled lines exist only one unit wide; wider pens draw solid.
    if (m_pen.width <= 1) {
        switch (m_pen.style) {
        case PS_DASH: pen.setDashPattern({18, 6}); break;
        case PS_DOT: pen.setDashPattern({3, 3}); break;
        case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    }
    return pen;
}

QBrush CDC::QtBrush() const {
    switch (m_brush.style) {
    case BS_HOLLOW: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        static const Qt::BrushStyle kHatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int h = (m_brush.hatch >= 0 && m_brush.hatch <= 5) ? m_brush.hatch : 0;
        return QBrush(ColorFromRef(m_brush.color), kHatch[h]);
    }
    default: return QBrush(ColorFromRef(m_brush.color));
    }
}

QSize CDC::GetTextExtent(const QString& text) const {
    const QFontMetricsF fm(QtFont(), m_painter ? m_painter->device() : nullptr);
    return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text))),
                 static_cast<int>(std::ceil(fm.ascent())) + static_cast<int>(std::ceil(fm.descent())));
}

TEXTMETRIC CDC::GetTextMetrics() const {
    const QFontMetricsF fm(QtFont(), m_painter ? m_painter->device() : nullptr);
    TEXTMETRIC tm;
    tm.tmAscent = static_cast<int>(std::ceil(fm.ascent()));
    tm.tmDescent = static_cast<int>(std::ceil(fm.descent()));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = qMax(0, tm.tmHeight - QtFont().pixelSize());
    tm.tmExternalLeading = qMax(0, static_cast<int>(std::lround(fm.leading())));
    tm.tmAveCharWidth = static_cast<int>(std::lround(fm.averageCharWidth()));
    tm.tmMaxCharWidth = static_cast<int>(std::lround(fm.maxWidth()));
    tm.tmWeight = m_font.lfWeight <= 0 ? FW_NORMAL : m_font.lfWeight;
    return tm;
}

void CDC::MoveTo(int x, int y) {
    m_current = QPoint(x, y);
    if (m_inPath) m_path.moveTo(x, y);
}

void CDC::LineTo(int x, int y) {
    if (m_inPath) {
        m_path.lineTo(x, y);
    } else if (m_painter) {
        m_painter->save();
        m_painter->setPen(QtPen());
        m_painter->drawLine(m_current, QPoint(x, y));
        m_painter->restore();
    }
    m_current = QPoint(x, y);
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
    const QRect r = RectFromEdges(left, top, right, bottom).normalized();
    if (m_inPath) {
        m_path.addRect(r);
        return;
    }
    if (!m_painter || r.isEmpty()) return;
    m_painter->save();
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(QtBrush());
    m_painter->drawRect(r);
    if (m_pen.style != PS_NULL) {
        m_painter->setPen(QtPen());
        m_painter->setBrush(Qt::NoBrush);
        const qreal half = qMax(1, m_pen.width) / 2.0;
        m_painter->drawRect(QRectF(r).adjusted(half, half, -half, -half));
    }
    m_painter->restore();
}

void CDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    const QRect r = RectFromEdges(left, top, right, bottom).normalized();
    if (!m_painter || r.isEmpty()) return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(QtPen());
    m_painter->setBrush(QtBrush());
    const qreal half = m_pen.style == PS_NULL ? 0 : qMax(1, m_pen.width) / 2.0;
    m_painter->drawRoundedRect(QRectF(r).adjusted(half, half, -half, -half), qAbs(cornerWidth) / 2.0,
                               qAbs(cornerHeight) / 2.0);
    m_painter->restore();
}

void CDC::Ellipse(int left, int top, int right, int bottom) {
    const QRect r = RectFromEdges(left, top, right, bottom).normalized();
    if (!m_painter || r.isEmpty()) return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(QtPen());
    m_painter->setBrush(QtBrush());
    m_painter->drawEllipse(r);
    m_painter->restore();
}

void CDC::Polygon(const QPoint* points, int count) {
    if (!m_painter || !points || count < 2) return;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(QtPen());
    m_painter->setBrush(QtBrush());
    m_painter->drawPolygon(points, count, Qt::OddEvenFill);
    m_painter->restore();
}

void CDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    const QRect r = RectFromEdges(left, top, right, bottom).normalized();
    if (!m_painter || r.isEmpty()) return;
    const QPointF c = QRectF(r).center();
    // Angles as seen on the page, counter-clockwise from three o'clock.
    const double a0 = qRadiansToDegrees(std::atan2(c.y() - y1, x1 - c.x()));
    const double a1 = qRadiansToDegrees(std::atan2(c.y() - y2, x2 - c.x()));
    double span = a1 - a0;
    while (span <= 0) span += 360.0;
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(QtPen());
    m_painter->setBrush(QtBrush());
    m_painter->drawPie(r, static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
    m_painter->restore();
}

void CDC::BeginPath() {
    m_path = QPainterPath();
    m_path.moveTo(m_current);
    m_inPath = true;
}

void CDC::EndPath() { m_inPath = false; }

void CDC::StrokePath() {
    if (m_painter && m_pen.style != PS_NULL) {
        m_painter->save();
        m_painter->setPen(QtPen());
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawPath(m_path);
        m_painter->restore();
    }
    m_path = QPainterPath();
}

void CDC::DrawLineText(const QString& text, int x, int baseline, int width, const QFont& font) {
    const QFontMetricsF fm(font, m_painter->device());
    if (m_bkMode == OPAQUE)
        m_painter->fillRect(QRectF(x, baseline - fm.ascent(), width, fm.ascent() + fm.descent()),
                            ColorFromRef(m_bkColor));
    m_painter->setFont(font);
    m_painter->setPen(ColorFromRef(m_textColor));
    m_painter->drawText(QPointF(x, baseline), text);
}

void CDC::TextOut(int x, int y, const QString& text) {
    if (!m_painter || text.isEmpty()) return;
    const QFont font = QtFont();
    const QFontMetricsF fm(font, m_painter->device());
    const int width = static_cast<int>(std::ceil(fm.horizontalAdvance(text)));
    double dx = 0;
    if ((m_textAlign & TA_CENTER) == TA_CENTER) dx = -width / 2.0;
    else if (m_textAlign & TA_RIGHT) dx = -width;
    double dy = fm.ascent();
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE) dy = 0;
    else if (m_textAlign & TA_BOTTOM) dy = -fm.descent();
    m_painter->save();
    m_painter->translate(x, y);
    if (m_font.lfEscapement != 0) m_painter->rotate(-m_font.lfEscapement / 10.0);
    DrawLineText(text, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)), width, font);
    m_painter->restore();
}

namespace {

// "&x" shows x (the mnemonic underline is not drawn), "&&" one "&".
QString StripPrefixes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        else if (text[i] == QLatin1Char('&')) continue;
        out += text[i];
    }
    return out;
}

}  // namespace

DrawTextLayout CDC::LayoutDrawText(const QString& input, const QRect& rect, unsigned format) const {
    DrawTextLayout layout;
    const QFontMetricsF fm(QtFont(), m_painter ? m_painter->device() : nullptr);
    const QString text = (format & DT_NOPREFIX) ? input : StripPrefixes(input);
    const int ascent = static_cast<int>(std::ceil(fm.ascent()));
    const int lineHeight = ascent + static_cast<int>(std::ceil(fm.descent()));
    const int width = rect.width();
    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = text;
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& para : t.split(QLatin1Char('\n'))) {
            if (!(format & DT_WORDBREAK) || width <= 0) {
                lines << para;
                continue;
            }
            // Words wrap at spaces; a word wider than the line breaks anywhere
            // only for edit-control text.
            QTextLayout tl(para, QtFont(), m_painter ? m_painter->device() : nullptr);
            QTextOption opt;
            opt.setWrapMode((format & DT_EDITCONTROL) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                      : QTextOption::WordWrap);
            tl.setTextOption(opt);
            tl.beginLayout();
            for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
                l.setLineWidth(width);
                lines << para.mid(l.textStart(), l.textLength()).trimmed();
            }
            tl.endLayout();
            if (para.isEmpty()) lines << QString();
        }
    }
    const int total = lineHeight * static_cast<int>(lines.size());
    int top = rect.top();
    // Vertical placement exists for single lines only.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect.top() + (rect.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect.top() + rect.height() - lineHeight;
    }
    int maxWidth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        DrawTextLine line;
        line.text = lines[i];
        if ((format & DT_END_ELLIPSIS) && fm.horizontalAdvance(line.text) > width)
            line.text = fm.elidedText(line.text, Qt::ElideRight, qMax(0, width));
        line.width = static_cast<int>(std::ceil(fm.horizontalAdvance(line.text)));
        maxWidth = qMax(maxWidth, line.width);
        if (format & DT_CENTER) line.x = rect.left() + (width - line.width) / 2;
        else if (format & DT_RIGHT) line.x = rect.left() + width - line.width;
        else line.x = rect.left();
        line.baseline = top + i * lineHeight + ascent;
        layout.lines.push_back(line);
    }
    int boundsLeft = rect.left();
    if (format & DT_CENTER) boundsLeft = rect.left() + (width - maxWidth) / 2;
    else if (format & DT_RIGHT) boundsLeft = rect.left() + width - maxWidth;
    layout.bounds = QRect(boundsLeft, rect.top(), maxWidth, total);
    layout.height = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))
                        ? (top - rect.top()) + lineHeight
                        : total;
    return layout;
}

int CDC::DrawText(const QString& text, QRect* rect, unsigned format) {
    if (!rect) return 0;
    const DrawTextLayout layout = LayoutDrawText(text, *rect, format);
    if (format & DT_CALCRECT) {
        *rect = layout.bounds;
        return layout.height;
    }
    if (!m_painter) return layout.height;
    m_painter->save();
    if (!(format & DT_NOCLIP)) m_painter->setClipRect(rect->normalized(), Qt::IntersectClip);
    const QFont font = QtFont();
    for (const DrawTextLine& line : layout.lines)
        if (!line.text.isEmpty()) DrawLineText(line.text, line.x, line.baseline, line.width, font);
    m_painter->restore();
    return layout.height;
}

int CDC::DrawText(const QString& text, CRect* rect, unsigned format) {
    if (!rect) return 0;
    QRect r = rect->ToQRect();
    const int h = DrawText(text, &r, format);
    if (format & DT_CALCRECT) *rect = CRect::FromQRect(r);
    return h;
}

namespace {

Qt::Alignment QtAlign(const StringFormat& f) {
    Qt::Alignment a;
    a |= f.alignment == StringFormat::Center ? Qt::AlignHCenter
         : f.alignment == StringFormat::Far  ? Qt::AlignRight
                                             : Qt::AlignLeft;
    a |= f.lineAlignment == StringFormat::Center ? Qt::AlignVCenter
         : f.lineAlignment == StringFormat::Far  ? Qt::AlignBottom
                                                 : Qt::AlignTop;
    return a;
}

QString Trimmed(const QString& text, const QFontMetricsF& fm, qreal width, const StringFormat& f) {
    if (fm.horizontalAdvance(text) <= width) return text;
    switch (f.trimming) {
    case StringFormat::TrimEllipsisCharacter: return fm.elidedText(text, Qt::ElideRight, width);
    case StringFormat::TrimEllipsisWord: {
        // Whole words, then the ellipsis.
        const QString dots = QStringLiteral("…");
        QStringList words = text.split(QLatin1Char(' '));
        while (words.size() > 1) {
            words.removeLast();
            const QString t = words.join(QLatin1Char(' ')) + dots;
            if (fm.horizontalAdvance(t) <= width) return t;
        }
        return fm.elidedText(text, Qt::ElideRight, width);
    }
    default: return text;
    }
}

}  // namespace

QSizeF CDC::MeasureString(const QString& text, const QFont& font, const QRectF& layout,
                          const StringFormat& format) const {
    const QFontMetricsF fm(font, m_painter ? m_painter->device() : nullptr);
    const bool vertical = format.flags & StringFormat::DirectionVertical;
    const qreal lineLength = vertical ? layout.height() : layout.width();
    int flags = 0;
    if (!(format.flags & StringFormat::NoWrap) && lineLength > 0) flags |= Qt::TextWordWrap;
    const QRectF box(0, 0, lineLength > 0 ? lineLength : 1e6, 1e6);
    const QSizeF s = fm.boundingRect(box, flags, text).size();
    return vertical ? QSizeF(s.height(), s.width()) : s;
}

void CDC::DrawString(const QString& text, const QFont& font, const QRectF& layout, const StringFormat& format,
                     const QColor& colour) {
    if (!m_painter || text.isEmpty()) return;
    const bool vertical = format.flags & StringFormat::DirectionVertical;
    m_painter->save();
    if (!(format.flags & StringFormat::NoClip) && !layout.isEmpty()) m_painter->setClipRect(layout, Qt::IntersectClip);
    QRectF box = layout;
    if (vertical) {
        // Lines run down the box, their tops towards its right edge.
        m_painter->translate(layout.right(), layout.top());
        m_painter->rotate(90);
        box = QRectF(0, 0, layout.height(), layout.width());
    }
    if (format.flags & StringFormat::DirectionRightToLeft) m_painter->setLayoutDirection(Qt::RightToLeft);
    m_painter->setFont(font);
    m_painter->setPen(colour);
    const QFontMetricsF fm(font, m_painter->device());
    int flags = static_cast<int>(QtAlign(format));
    QString shown = text;
    if (format.flags & StringFormat::NoWrap) shown = Trimmed(text, fm, box.width(), format);
    else flags |= Qt::TextWordWrap;
    m_painter->drawText(box, flags, shown);
    m_painter->restore();
}

void CDC::FillPresetBlend(const QRectF& rect, const std::vector<QColor>& colours, const std::vector<qreal>& positions,
                          bool vertical) {
    if (!m_painter || rect.isEmpty() || colours.empty()) return;
    QLinearGradient g(rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    const size_t n = qMin(colours.size(), positions.size());
    for (size_t i = 0; i < n; ++i) g.setColorAt(qBound<qreal>(0, positions[i], 1), colours[i]);
    if (n == 0) g.setColorAt(0, colours.front());
    m_painter->fillRect(rect, g);
}

void CDC::TranslateTransform(qreal dx, qreal dy) {
    if (m_painter) m_painter->translate(dx, dy);
}
void CDC::RotateTransform(qreal degrees) {
    if (m_painter) m_painter->rotate(degrees);
}
void CDC::ScaleTransform(qreal sx, qreal sy) {
    if (m_painter) m_painter->scale(sx, sy);
}
void CDC::ResetTransform() {
    if (m_painter) m_painter->setWorldTransform(m_baseTransform);
}

void CDC::StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                     int sw, int sh) {
    if (!m_painter || source.isNull() || width == 0 || height == 0 || sw == 0 || sh == 0) return;
    QImage part = source.copy(QRect(sw < 0 ? sx + sw : sx, sh < 0 ? sy + sh : sy, qAbs(sw), qAbs(sh)));
    const bool mirrorX = (width < 0) != (sw < 0);
    const bool mirrorY = (height < 0) != (sh < 0);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    const QRect target(width < 0 ? x + width : x, height < 0 ? y + height : y, qAbs(width),
                       qAbs(height));
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(target, part);
    m_painter->restore();
}

void CDC::FillSolidRect(int left, int top, int right, int bottom, const QColor& colour) {
    if (!m_painter) return;
    m_painter->fillRect(RectFromEdges(left, top, right, bottom), colour);
}

}  // namespace platform

void DrawImageFile(platform::CDC* dc, int left, int top, int right, int bottom, const QString& path) {
    if (!dc) return;
    const QImage image = platform::ReadImageFile(path);  // a FIFO would block QImage(path)
    if (image.isNull()) return;
    dc->StretchBlt(left, top, right - left, bottom - top, image, 0, 0, image.width(), image.height());
}

void DrawImageFile(platform::CDC* dc, const QRect& rect, const QString& path) {
    DrawImageFile(dc, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(),
                  path);
}
