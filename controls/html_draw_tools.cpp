#include "controls/html_draw_tools.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace html {

namespace {

QColor Q(Color c) { return QColor(Red(c), Green(c), Blue(c)); }

Qt::PenStyle PenStyle(int style) {
    switch (style) {
        case 2: return Qt::DashLine;
        case 3: return Qt::DotLine;
        case 4: return Qt::DashDotLine;
        case 5: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
    }
}

void Gradient(QPainter* p, const QRect& r, Color from, Color to, bool horizontal) {
    if (r.isEmpty()) return;
    QLinearGradient g(r.topLeft(), horizontal ? QPointF(r.right() + 1, r.top()) : QPointF(r.left(), r.bottom() + 1));
    g.setColorAt(0, Q(from));
    g.setColorAt(1, Q(to));
    p->fillRect(r, g);
}

}  // namespace

void CHtmlDrawTools::FillEffect(QPainter* p, int effect, const QRect& r, Color begin, Color middle, Color end,
                                int granularity, int blendPercent) const {
    if (!p || effect < 0 || r.isEmpty()) return;
    const int hw = r.width() / 2;
    const int hh = r.height() / 2;
    switch (effect) {
        case 1: Gradient(p, r, begin, end, true); return;
        case 2: Gradient(p, r, begin, end, false); return;
        case 3:
            Gradient(p, QRect(r.left(), r.top(), hw, r.height()), begin, end, true);
            Gradient(p, QRect(r.left() + hw, r.top(), r.width() - hw, r.height()), end, begin, true);
            return;
        case 4:
            Gradient(p, QRect(r.left(), r.top(), r.width(), hh), begin, end, false);
            Gradient(p, QRect(r.left(), r.top() + hh, r.width(), r.height() - hh), end, begin, false);
            return;
        case 5:
            Gradient(p, QRect(r.left(), r.top(), hw, r.height()), begin, middle, true);
            Gradient(p, QRect(r.left() + hw, r.top(), r.width() - hw, r.height()), middle, end, true);
            return;
        case 6:
            Gradient(p, QRect(r.left(), r.top(), r.width(), hh), begin, middle, false);
            Gradient(p, QRect(r.left(), r.top() + hh, r.width(), r.height() - hh), middle, end, false);
            return;
        default: break;
    }
    if (effect < 7 || effect > 15) {
        p->fillRect(r, Q(begin));
        return;
    }
    // Shaded patterns: a three-colour ramp with a little noise of the
    // granularity, the same picture at every paint.
    QImage img(r.size(), QImage::Format_RGB32);
    QRandomGenerator rng(1);
    const int g = qBound(0, granularity, 100);
    auto mixed = [&](double t) {
        t = qBound(0.0, t, 1.0);
        const Color a = t < 0.5 ? end : middle;
        const Color b = t < 0.5 ? middle : begin;
        const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
        auto ch = [&](int ca, int cb, int cBegin) {
            const double v = ca + (cb - ca) * u;
            return qBound(0, static_cast<int>(v + (cBegin - v) * blendPercent / 100.0), 255);
        };
        return qRgb(ch(Red(a), Red(b), Red(begin)), ch(Green(a), Green(b), Green(begin)),
                    ch(Blue(a), Blue(b), Blue(begin)));
    };
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double ty = img.height() > 1 ? 1.0 - double(y) / (img.height() - 1) : 0.5;
        for (int x = 0; x < img.width(); ++x) {
            const double tx = img.width() > 1 ? double(x) / (img.width() - 1) : 0.5;
            double t;
            switch (effect) {
                case 7: t = 0.5; break;
                case 8: t = (ty + (1 - tx)) / 2; break;
                case 9: t = ty; break;
                case 10: t = 1 - tx; break;
                case 11: { const double c = ty * 2 - 1; t = 0.5 + c * c * c / 2; break; }
                case 12: { const double c = 1 - tx * 2; t = 0.5 + c * c * c / 2; break; }
                case 13: { const double a = ty * 2 - 1, b = 1 - tx * 2; t = 0.5 + (a * a * a + b * b * b) / 4; break; }
                default: t = (ty + tx) / 2; break;
            }
            const double noise = g ? (static_cast<int>(rng.bounded(2 * g + 1)) - g) / 255.0 : 0.0;
            line[x] = mixed(t + noise);
        }
    }
    p->drawImage(r.topLeft(), img);
}

void CHtmlDrawTools::DrawLine(QPainter* p, int x1, int y1, int x2, int y2, Color colour, int style, int width) const {
    if (!p || style == 0 || width < 1) return;
    p->save();
    p->setPen(QPen(Q(colour), width, PenStyle(style), Qt::FlatCap));
    p->drawLine(x1, y1, x2, y2);
    if (style == 6) {
        const bool horizontal = y1 == y2;
        const int d = 2 * width;
        if (horizontal) p->drawLine(x1, y1 + d, x2, y2 + d);
        else p->drawLine(x1 + d, y1, x2 + d, y2);
    }
    p->restore();
}

void CHtmlDrawTools::DrawFrame(QPainter* p, const QRect& rect, Color topLeft, Color bottomRight, int style,
                               int width) const {
    if (!p || style == 0 || width < 1 || rect.isEmpty()) return;
    auto one = [&](const QRect& r) {
        const double h = width / 2.0;
        const QRectF f = QRectF(r).adjusted(h, h, -h, -h);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(Q(topLeft), width, PenStyle(style), Qt::SquareCap));
        p->drawLine(f.topLeft(), f.topRight());
        p->drawLine(f.topLeft(), f.bottomLeft());
        p->setPen(QPen(Q(bottomRight), width, PenStyle(style), Qt::SquareCap));
        p->drawLine(f.topRight(), f.bottomRight());
        p->drawLine(f.bottomLeft(), f.bottomRight());
        p->restore();
    };
    one(rect);
    if (style == 6) {
        const int d = 2 * width;
        one(rect.adjusted(d, d, -d, -d));
    }
}

QImage CHtmlDrawTools::ApplyImageEffects(const QImage& image, bool useKey, Color key, unsigned effects) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(Red(key), Green(key), Blue(key));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QRgb c = line[x];
            if (useKey && (c & 0xFFFFFF) == (keyRgb & 0xFFFFFF)) {
                line[x] = 0;
                continue;
            }
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (effects & kImageGrey) r = g = b = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
            if (effects & kImageDarken) { r = r * 3 / 4; g = g * 3 / 4; b = b * 3 / 4; }
            if (effects & kImageLighten) { r = qMin(255, r * 5 / 4); g = qMin(255, g * 5 / 4); b = qMin(255, b * 5 / 4); }
            line[x] = qRgba(r, g, b, qAlpha(c));
        }
    }
    return out;
}

void CHtmlDrawTools::DrawShadow(QImage* target, const QImage& mask, const QPoint& at, const ImageShadow& s) const {
    if (!target || mask.isNull()) return;
    QImage alpha = mask.convertToFormat(QImage::Format_ARGB32);
    const int dx = s.gradient ? qMax(1, s.depthX / 2) : 0;
    const int dy = s.gradient ? qMax(1, s.depthY / 2) : 0;
    const int strength = qBound(0, s.darkness, 100) * 255 / 100;
    for (int y = 0; y < target->height(); ++y) {
        const int my = y - at.y();
        auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
        for (int x = 0; x < target->width(); ++x) {
            const int mx = x - at.x();
            if (mx < -dx || my < -dy || mx >= alpha.width() + dx || my >= alpha.height() + dy) continue;
            // Share of opaque mask pixels around the point: a soft edge.
            int inside = 0, total = 0;
            for (int yy = my - dy; yy <= my + dy; ++yy)
                for (int xx = mx - dx; xx <= mx + dx; ++xx) {
                    ++total;
                    if (xx >= 0 && yy >= 0 && xx < alpha.width() && yy < alpha.height() && qAlpha(alpha.pixel(xx, yy)) > 0)
                        ++inside;
                }
            if (!inside) continue;
            const int k = 255 - strength * inside / total;
            const QRgb c = line[x];
            line[x] = qRgba(qRed(c) * k / 255, qGreen(c) * k / 255, qBlue(c) * k / 255, qMax(qAlpha(c), 255 - k));
        }
    }
}

void CHtmlDrawTools::DrawImage(QPainter* p, const QRect& target, const QImage& image, bool useKey, Color key,
                               unsigned effects, const ImageShadow& shadow) const {
    if (!p || image.isNull() || target.isEmpty()) return;
    const QImage sized = image.size() == target.size() ? image
                                                       : image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage picture = ApplyImageEffects(sized, useKey, key, effects);
    if ((effects & (kImageShadow | kImageShadowGradient)) && (shadow.dx || shadow.dy)) {
        ImageShadow s = shadow;
        s.gradient = (effects & kImageShadowGradient) != 0;
        QImage layer(picture.width() + qAbs(s.dx) + s.depthX, picture.height() + qAbs(s.dy) + s.depthY,
                     QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QImage dark(layer.size(), QImage::Format_ARGB32);
        dark.fill(qRgba(0, 0, 0, 0));
        DrawShadow(&dark, picture, QPoint(qMax(0, s.dx), qMax(0, s.dy)), s);
        p->drawImage(target.topLeft(), dark);
    }
    p->drawImage(target.topLeft(), picture);
}

void CHtmlDrawTools::Tile(QPainter* p, const QRect& area, const QImage& tile) const {
    if (!p || tile.isNull() || area.isEmpty()) return;
    p->save();
    p->setClipRect(area, Qt::IntersectClip);
    for (int y = area.top(); y <= area.bottom(); y += tile.height())
        for (int x = area.left(); x <= area.right(); x += tile.width()) p->drawImage(x, y, tile);
    p->restore();
}

}  // namespace html
