#pragma once

// Drawing toolbox of the tooltip and the HTML drawer: colour arithmetic,
// gradient and noise fills, alpha and colour-key copies, bitmaps and icons
// with colour effects and a soft shadow, tiling, styled lines and frames.
// Pixel work runs on 32-bit images; fills and lines go through a painter.
// The noise comes from a fixed generator reseeded at every pattern, so a
// picture is the same each time it is drawn.

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "controls/colorref.h"
#include "controls/dib_image.h"

class QPainter;

// Effect flags of bitmaps and icons.
enum : unsigned {
    kEffectGrey = 0x1,
    kEffectDarken = 0x2,
    kEffectLighten = 0x4,
    kEffectFill = 0x8,
    kEffectShadow = 0x100,
    kEffectShadowGradient = 0x200,
    kEffectInvert = 0x8000,
};

// Line and frame styles.
enum : int {
    kPenNone = 0,
    kPenSolid = 1,
    kPenDash = 2,
    kPenDot = 3,
    kPenDashDot = 4,
    kPenDashDotDot = 5,
    kPenDouble = 6,
};

// The run-time library's generator: rand() in 0..32767, state from a seed.
class CRandomSequence {
public:
    explicit CRandomSequence(uint32_t seed = 1) : m_state(seed) {}
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

class CDrawManager {
public:
    static QSize GetIconSize(const QIcon& icon);
    static QSize GetBitmapSize(const QImage& bitmap);

    static COLORREF GrayColor(COLORREF colour);
    static COLORREF InvertColor(COLORREF colour);
    static COLORREF DarkenColor(COLORREF colour, double factor);
    static COLORREF LightenColor(COLORREF colour, double factor);
    static COLORREF MixColors(COLORREF a, double weightA, COLORREF b, double weightB);

    // Copies the source area over the destination with opacity percent (a
    // plain copy from 100 up).
    void AlphaBitBlt(QImage* dest, int x, int y, int w, int h, const QImage& src, int sx, int sy,
                     int percent);
    // Each source pixel weighted by its own alpha byte.
    void AlphaChannelBitBlt(QImage* dest, int x, int y, int w, int h, const QImage& src, int sx, int sy);

    // 32-bit copy of the bitmap at w x h with the flags' effects; pixels of the
    // key colour (when useKey) become 0. Sets HasAlpha.
    QImage CreateImageEffect(const QImage& bitmap, int w, int h, unsigned flags, bool useKey,
                             COLORREF key, COLORREF fill);
    bool HasAlpha() const { return m_bIsAlpha; }

    static QImage StretchIcon(const QImage& icon, int w, int h);

    // 64 solid bands from one colour to the other across the width
    // (horizontal) or the height.
    static void DrawGradient(QPainter* p, const QRect& rect, COLORREF from, COLORREF to, bool horizontal);
    // The pattern of effects 7..15 into the palette image.
    void MakePattern(const QRect& rect, int effect, int granularity, int blendPercent, COLORREF begin,
                     COLORREF middle, COLORREF end);
    // Effects 1..6 gradients, 7..15 patterns, any other a solid begin fill.
    void FillEffect(QPainter* p, int effect, const QRect& rect, COLORREF begin, COLORREF middle,
                    COLORREF end, int granularity, int blendPercent);
    static void TileBlt(QPainter* p, int x, int y, int w, int h, const QImage& src, int sx, int sy,
                        int tileW, int tileH);

    void DrawBitmap(QImage* dest, int x, int y, int w, int h, const QImage& bitmap, bool useKey,
                    COLORREF key, unsigned flags, bool shadow, int shadowDx, int shadowDy, int depthX,
                    int depthY, COLORREF fill);
    void DrawIcon(QImage* dest, int x, int y, int w, int h, const QImage& icon, unsigned flags, bool shadow,
                  int shadowDx, int shadowDy, int depthX, int depthY, COLORREF fill);
    // Darkens the destination area under the mask's dark pixels.
    static void DrawShadow(QImage* dest, int x, int y, int w, int h, const QImage& mask, bool gradient,
                           int depthX, int depthY);

    static void DrawFrame(QPainter* p, const QRect& rect, COLORREF topLeft, COLORREF bottomRight, int style,
                          int width);
    static void DrawFrame(QPainter* p, int left, int top, int right, int bottom, COLORREF topLeft,
                          COLORREF bottomRight, int style, int width);
    static void DrawLine(QPainter* p, int x1, int y1, int x2, int y2, COLORREF colour, int style, int width);

    CDibImage& Dib() { return m_dib; }

private:
    CDibImage m_dib;
    bool m_bIsAlpha = false;
};
