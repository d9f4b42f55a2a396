#include "controls/draw_manager.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int Channel(double v) { return std::clamp(static_cast<int>(v), 0, 255); }

QRgb ApplyEffects(QRgb px, unsigned flags, COLORREF fill) {
    COLORREF c = RGB(qRed(px), qGreen(px), qBlue(px));
    if (flags & kEffectGrey) c = CDrawManager::GrayColor(c);
    if (flags & kEffectDarken) c = CDrawManager::DarkenColor(c, 0.75);
    if (flags & kEffectLighten) c = CDrawManager::LightenColor(c, 0.25);
    if (flags & kEffectFill) c = fill;
    return qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(px));
}

QRgb Invert(QRgb px) { return qRgba(255 - qRed(px), 255 - qGreen(px), 255 - qBlue(px), qAlpha(px)); }

QColor Lerp(COLORREF a, COLORREF b, int step, int steps) {
    const auto ch = [&](int ca, int cb) { return ca + (cb - ca) * step / steps; };
    return QColor(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

// The part of (x, y, w, h) inside the image, with the matching source offset.
bool ClipToImage(const QImage& img, int& x, int& y, int& w, int& h, int& sx, int& sy) {
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min(w, img.width() - x);
    h = std::min(h, img.height() - y);
    return w > 0 && h > 0;
}

Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
        case kPenDash: return Qt::DashLine;
        case kPenDot: return Qt::DotLine;
        case kPenDashDot: return Qt::DashDotLine;
        case kPenDashDotDot: return Qt::DashDotDotLine;
        default: return Qt::SolidLine;
    }
}

QPen MakePen(COLORREF colour, int style, int width) {
    QPen pen(ColorFromRef(colour), width, PenStyleOf(style), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

}  // namespace

QSize CDrawManager::GetIconSize(const QIcon& icon) {
    if (icon.isNull()) return QSize(0, 0);
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}

QSize CDrawManager::GetBitmapSize(const QImage& bitmap) {
    return bitmap.isNull() ? QSize(0, 0) : bitmap.size();
}

COLORREF CDrawManager::GrayColor(COLORREF c) {
    const int g = static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
    return RGB(g, g, g);
}

COLORREF CDrawManager::InvertColor(COLORREF c) {
    return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
}

COLORREF CDrawManager::DarkenColor(COLORREF c, double factor) {
    if (!(factor >= 0.0 && factor < 1.0)) return c;
    return RGB(Channel(GetRValue(c) * factor), Channel(GetGValue(c) * factor), Channel(GetBValue(c) * factor));
}

COLORREF CDrawManager::LightenColor(COLORREF c, double factor) {
    if (!(factor > 0.0 && factor < 1.0)) return c;
    return RGB(Channel(GetRValue(c) * (1 + factor)), Channel(GetGValue(c) * (1 + factor)),
               Channel(GetBValue(c) * (1 + factor)));
}

COLORREF CDrawManager::MixColors(COLORREF a, double wa, COLORREF b, double wb) {
    return RGB(Channel(GetRValue(a) * wa + GetRValue(b) * wb), Channel(GetGValue(a) * wa + GetGValue(b) * wb),
               Channel(GetBValue(a) * wa + GetBValue(b) * wb));
}

void CDrawManager::AlphaBitBlt(QImage* dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
                               int percent) {
    if (!dest || dest->isNull() || src.isNull()) return;
    if (!ClipToImage(*dest, x, y, w, h, sx, sy)) return;
    const QImage s = src.convertToFormat(QImage::Format_ARGB32);
    if (dest->format() != QImage::Format_ARGB32 && dest->format() != QImage::Format_RGB32)
        *dest = dest->convertToFormat(QImage::Format_ARGB32);
    const double a = std::max(0, percent) / 100.0;
    for (int j = 0; j < h; ++j) {
        if (sy + j < 0 || sy + j >= s.height()) continue;
        auto* d = reinterpret_cast<QRgb*>(dest->scanLine(y + j));
        const auto* r = reinterpret_cast<const QRgb*>(s.constScanLine(sy + j));
        for (int i = 0; i < w; ++i) {
            if (sx + i < 0 || sx + i >= s.width()) continue;
            const QRgb sp = r[sx + i];
            QRgb& dp = d[x + i];
            if (percent >= 100) {
                dp = sp;
                continue;
            }
            dp = qRgba(Channel(qRed(sp) * a + qRed(dp) * (1 - a)), Channel(qGreen(sp) * a + qGreen(dp) * (1 - a)),
                       Channel(qBlue(sp) * a + qBlue(dp) * (1 - a)), qAlpha(dp));
        }
    }
}

void CDrawManager::AlphaChannelBitBlt(QImage* dest, int x, int y, int w, int h, const QImage& src, int sx,
                                      int sy) {
    if (!dest || dest->isNull() || src.isNull()) return;
    if (!ClipToImage(*dest, x, y, w, h, sx, sy)) return;
    const QImage s = src.convertToFormat(QImage::Format_ARGB32);
    if (dest->format() != QImage::Format_ARGB32 && dest->format() != QImage::Format_RGB32)
        *dest = dest->convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < h; ++j) {
        if (sy + j < 0 || sy + j >= s.height()) continue;
        auto* d = reinterpret_cast<QRgb*>(dest->scanLine(y + j));
        const auto* r = reinterpret_cast<const QRgb*>(s.constScanLine(sy + j));
        for (int i = 0; i < w; ++i) {
            if (sx + i < 0 || sx + i >= s.width()) continue;
            const QRgb sp = r[sx + i];
            QRgb& dp = d[x + i];
            const double a = qAlpha(sp) / 255.0;
            dp = qRgba(Channel(qRed(sp) * a + qRed(dp) * (1 - a)), Channel(qGreen(sp) * a + qGreen(dp) * (1 - a)),
                       Channel(qBlue(sp) * a + qBlue(dp) * (1 - a)), qAlpha(dp));
        }
    }
}

QImage CDrawManager::CreateImageEffect(const QImage& bitmap, int w, int h, unsigned flags, bool useKey,
                                       COLORREF key, COLORREF fill) {
    m_bIsAlpha = false;
    if (bitmap.isNull() || w <= 0 || h <= 0) return {};
    QImage img = (bitmap.size() == QSize(w, h) ? bitmap : bitmap.scaled(w, h))
                     .convertToFormat(QImage::Format_ARGB32);
    // Qt keeps opaque pixels at alpha 255, so an alpha channel that is used
    // at all shows as a pixel below 255.
    if (bitmap.hasAlphaChannel()) {
        for (int y = 0; y < img.height() && !m_bIsAlpha; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if (qAlpha(row[x]) != 255) { m_bIsAlpha = true; break; }
            }
        }
    }
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb& px = row[x];
            if (useKey && RGB(qRed(px), qGreen(px), qBlue(px)) == key) {
                px = 0;
            } else {
                px = ApplyEffects(px, flags, fill);
            }
            if (flags & kEffectInvert) px = Invert(px);
        }
    }
    return img;
}

QImage CDrawManager::StretchIcon(const QImage& icon, int w, int h) {
    if (icon.isNull() || w <= 0 || h <= 0) return {};
    return icon.scaled(w, h);  // stretched, without smoothing
}

void CDrawManager::DrawGradient(QPainter* p, const QRect& rect, COLORREF from, COLORREF to, bool horizontal) {
    if (!p || rect.isEmpty()) return;
    const int span = horizontal ? rect.width() : rect.height();
    // Always 64 bands; on an area narrower than that, bands fall together.
    constexpr int kBands = 64;
    for (int i = 0; i < kBands; ++i) {
        const int a = span * i / kBands;
        const int b = span * (i + 1) / kBands;
        if (b <= a) continue;
        const QColor c = Lerp(from, to, i, kBands - 1);
        if (horizontal) p->fillRect(QRect(rect.left() + a, rect.top(), b - a, rect.height()), c);
        else p->fillRect(QRect(rect.left(), rect.top() + a, rect.width(), b - a), c);
    }
}

void CDrawManager::MakePattern(const QRect& rect, int effect, int granularity, int blendPercent,
                               COLORREF begin, COLORREF middle, COLORREF end) {
    const int w = rect.width();
    const int h = rect.height();
    if (!m_dib.Create(w, h, 8)) return;
    for (int i = 0; i <= 128; ++i) {
        const QColor c = Lerp(end, middle, i, 128);
        m_dib.SetPaletteEntry(i, c.red(), c.green(), c.blue());
    }
    for (int i = 128; i < 256; ++i) {
        const QColor c = Lerp(middle, begin, i - 128, 128);
        m_dib.SetPaletteEntry(i, c.red(), c.green(), c.blue());
    }
    m_dib.BlendPalette(begin, blendPercent);

    const int g = std::clamp(granularity, 0, 255);
    CRandomSequence rnd;
    const int divisor = std::max(1, 32767 / std::max(1, 2 * g));
    const auto noise = [&] { return rnd.Next() / divisor - g; };
    const auto cubic = [](int t) { return t * t * t / 16384; };
    const int half = (255 - 2 * g) / 2;
    uint8_t* bits = m_dib.GetBits();
    const int stride = m_dib.Stride();
    for (int row = 0; row < h; ++row) {
        uint8_t* line = bits + static_cast<size_t>(row) * stride;  // row 0 is the bottom row
        const int tv = row * 255 / h - 127;
        for (int col = 0; col < w; ++col) {
            const int th = col * 255 / w - 127;
            int v = 0;
            switch (effect) {
                case 7: v = 128; break;
                case 8:
                case 14:
                case 15: v = g + half * row / h + half * col / w; break;
                case 9: v = g + (255 - 2 * g) * row / h; break;
                case 10: v = 255 - g - (255 - 2 * g) * col / w; break;
                case 11: v = 128 + cubic(tv) * (128 - g) / 128; break;
                case 12: v = 128 - cubic(th) * (128 - g) / 128; break;
                case 13:
                    v = std::clamp(128 + cubic(tv) * (128 - g) / 128 - cubic(th) * (128 - g) / 128, g, 255 - g);
                    break;
                default: v = 128; break;
            }
            line[col] = static_cast<uint8_t>(v + noise());
        }
    }
    if (effect == 14 || effect == 15) {
        // Random diagonal strokes over the ramp; 14 leans one way, 15 the other.
        const int dy = effect == 14 ? 1 : -1;
        for (int s = 0; s < 200; ++s) {
            int x = rnd.Next() % w;
            int y = rnd.Next() % h;
            const int len = rnd.Next() % std::max(1, std::min(w, h) / 2) + 1;
            const uint8_t index = static_cast<uint8_t>(rnd.Next() % 256);
            for (int k = 0; k < len && x < w && y >= 0 && y < h; ++k, ++x, y += dy)
                bits[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(index + noise());
        }
    }
}

void CDrawManager::FillEffect(QPainter* p, int effect, const QRect& rect, COLORREF begin, COLORREF middle,
                              COLORREF end, int granularity, int blendPercent) {
    if (!p || rect.isEmpty()) return;
    const QRect leftHalf(rect.left(), rect.top(), rect.width() / 2, rect.height());
    const QRect rightHalf(rect.left() + rect.width() / 2, rect.top(), rect.width() - rect.width() / 2, rect.height());
    const QRect topHalf(rect.left(), rect.top(), rect.width(), rect.height() / 2);
    const QRect bottomHalf(rect.left(), rect.top() + rect.height() / 2, rect.width(), rect.height() - rect.height() / 2);
    switch (effect) {
        case 1: DrawGradient(p, rect, begin, end, true); break;
        case 2: DrawGradient(p, rect, begin, end, false); break;
        case 3:
            DrawGradient(p, leftHalf, begin, end, true);
            DrawGradient(p, rightHalf, end, begin, true);
            break;
        case 4:
            DrawGradient(p, topHalf, begin, end, false);
            DrawGradient(p, bottomHalf, end, begin, false);
            break;
        case 5:
            DrawGradient(p, leftHalf, begin, middle, true);
            DrawGradient(p, rightHalf, middle, end, true);
            break;
        case 6:
            DrawGradient(p, topHalf, begin, middle, false);
            DrawGradient(p, bottomHalf, middle, end, false);
            break;
        case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
            MakePattern(rect, effect, granularity, blendPercent, begin, middle, end);
            m_dib.Draw(p, rect.left(), rect.top());
            break;
        default: p->fillRect(rect, ColorFromRef(begin)); break;
    }
}

void CDrawManager::TileBlt(QPainter* p, int x, int y, int w, int h, const QImage& src, int sx, int sy, int tileW,
                           int tileH) {
    if (!p || src.isNull() || tileW <= 0 || tileH <= 0) return;
    for (int ty = 0; ty < h; ty += tileH) {
        for (int tx = 0; tx < w; tx += tileW) {
            const int cw = std::min(tileW, w - tx);
            const int ch = std::min(tileH, h - ty);
            p->drawImage(QPoint(x + tx, y + ty), src, QRect(sx, sy, cw, ch));
        }
    }
}

void CDrawManager::DrawShadow(QImage* dest, int x, int y, int w, int h, const QImage& mask, bool gradient,
                              int depthX, int depthY) {
    if (!dest || dest->isNull() || mask.isNull() || w <= 0 || h <= 0) return;
    QImage m(w, h, QImage::Format_RGB32);
    if (gradient) {
        depthX += depthX & 1;
        depthY += depthY & 1;
        depthX = std::max(depthX, 2);
        depthY = std::max(depthY, 2);
        m.fill(Qt::white);
        QPainter mp(&m);
        mp.drawImage(QRect(depthX / 2, depthY / 2, std::max(1, w - depthX), std::max(1, h - depthY)),
                     mask.convertToFormat(QImage::Format_RGB32));
    } else {
        m = mask.convertToFormat(QImage::Format_RGB32).scaled(w, h);
    }
    std::vector<double> factor(static_cast<size_t>(w) * h);
    if (gradient) {
        const auto blue = [&](int i, int j) {
            if (i < 0 || j < 0 || i >= w || j >= h) return 255;
            return qBlue(m.pixel(i, j));
        };
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                long sum = 0;
                for (int b = -depthY / 2; b < depthY / 2; ++b)
                    for (int a = -depthX / 2; a < depthX / 2; ++a) sum += blue(i + a, j + b);
                factor[static_cast<size_t>(j) * w + i] = sum / double(depthX * depthY * 255);
            }
    } else {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) factor[static_cast<size_t>(j) * w + i] = qBlue(m.pixel(i, j)) / 255.0;
    }
    if (dest->format() != QImage::Format_ARGB32 && dest->format() != QImage::Format_RGB32)
        *dest = dest->convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < h; ++j) {
        if (y + j < 0 || y + j >= dest->height()) continue;
        auto* d = reinterpret_cast<QRgb*>(dest->scanLine(y + j));
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= dest->width()) continue;
            const COLORREF c = DarkenColor(RGB(qRed(d[x + i]), qGreen(d[x + i]), qBlue(d[x + i])),
                                           factor[static_cast<size_t>(j) * w + i]);
            d[x + i] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(d[x + i]));
        }
    }
}

void CDrawManager::DrawBitmap(QImage* dest, int x, int y, int w, int h, const QImage& bitmap, bool useKey,
                              COLORREF key, unsigned flags, bool shadow, int shadowDx, int shadowDy, int depthX,
                              int depthY, COLORREF fill) {
    if (!dest || dest->isNull() || bitmap.isNull() || w <= 0 || h <= 0) return;
    const QImage mask = CreateImageEffect(bitmap, w, h, kEffectInvert | kEffectFill, useKey, key, RGB(255, 255, 255));
    const QImage image = CreateImageEffect(bitmap, w, h, flags, useKey, key, fill);
    if (image.isNull()) return;
    if (shadow && (flags & (kEffectShadow | kEffectShadowGradient)))
        DrawShadow(dest, x + shadowDx, y + shadowDy, w, h, mask, (flags & kEffectShadowGradient) != 0, depthX,
                   depthY);
    if (m_bIsAlpha) {
        AlphaChannelBitBlt(dest, x, y, w, h, image, 0, 0);
        return;
    }
    // Mask with AND, then the picture with OR: the key's pixels keep the background.
    for (int j = 0; j < h; ++j) {
        if (y + j < 0 || y + j >= dest->height()) continue;
        auto* d = reinterpret_cast<QRgb*>(dest->scanLine(y + j));
        const auto* mr = reinterpret_cast<const QRgb*>(mask.constScanLine(j));
        const auto* ir = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= dest->width()) continue;
            const QRgb a = d[x + i] & mr[i] & 0x00FFFFFF;
            d[x + i] = (a | (ir[i] & 0x00FFFFFF)) | (d[x + i] & 0xFF000000);
        }
    }
}

void CDrawManager::DrawIcon(QImage* dest, int x, int y, int w, int h, const QImage& icon, unsigned flags,
                            bool shadow, int shadowDx, int shadowDy, int depthX, int depthY, COLORREF fill) {
    if (!dest || dest->isNull() || icon.isNull() || w <= 0 || h <= 0) return;
    const QImage src = (icon.size() == QSize(w, h) ? icon : StretchIcon(icon, w, h)).convertToFormat(QImage::Format_ARGB32);
    // The icon's own mask: transparent pixels are white, the shape black.
    QImage mask(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) mask.setPixel(i, j, qAlpha(src.pixel(i, j)) < 128 ? 0xFFFFFFFF : 0xFF000000);
    if (shadow && (flags & (kEffectShadow | kEffectShadowGradient)))
        DrawShadow(dest, x + shadowDx, y + shadowDy, w, h, mask, (flags & kEffectShadowGradient) != 0, depthX,
                   depthY);
    const QImage image = CreateImageEffect(src, w, h, flags, (flags & kEffectFill) != 0, RGB(255, 255, 255), fill);
    AlphaChannelBitBlt(dest, x, y, w, h, image, 0, 0);
}

void CDrawManager::DrawFrame(QPainter* p, const QRect& r, COLORREF topLeft, COLORREF bottomRight, int style,
                             int width) {
    DrawFrame(p, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), topLeft, bottomRight, style, width);
}

void CDrawManager::DrawFrame(QPainter* p, int left, int top, int right, int bottom, COLORREF topLeft,
                             COLORREF bottomRight, int style, int width) {
    if (!p || style == kPenNone || width < 1) return;
    const auto edges = [&](int inset) {
        const double half = width / 2.0;
        const double l = left + inset + half, t = top + inset + half;
        const double r = right - inset - half, b = bottom - inset - half;
        p->setPen(MakePen(topLeft, style, width));
        p->drawLine(QPointF(l, b), QPointF(l, t));
        p->drawLine(QPointF(l, t), QPointF(r, t));
        if (bottomRight != topLeft) p->setPen(MakePen(bottomRight, style, width));
        p->drawLine(QPointF(r, t), QPointF(r, b));
        p->drawLine(QPointF(r, b), QPointF(l, b));
    };
    p->save();
    p->setBrush(Qt::NoBrush);
    edges(0);
    if (style == kPenDouble) edges(2 * width);
    p->restore();
}

void CDrawManager::DrawLine(QPainter* p, int x1, int y1, int x2, int y2, COLORREF colour, int style, int width) {
    if (!p || style == kPenNone || width < 1) return;
    p->save();
    p->setPen(MakePen(colour, style, width));
    p->drawLine(x1, y1, x2, y2);
    if (style == kPenDouble) {
        const bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
        const int d = 2 * width;
        if (flat) p->drawLine(x1, y1 + d, x2, y2 + d);
        else p->drawLine(x1 + d, y1, x2 + d, y2);
    }
    p->restore();
}
