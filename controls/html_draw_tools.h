#pragma once

// The pixel work of the HTML drawer and its tooltip: effect fills, frames,
// lines, images with colour effects and a shadow, tiling. A thin set of
// routines over QPainter, so that the drawer does not wait for the shared
// draw manager of the controls.

#include <QImage>
#include <QRect>

#include "controls/html_style.h"

class QPainter;

namespace html {

enum ImageEffect : unsigned {
    kImageGrey = 0x01,
    kImageDarken = 0x02,
    kImageLighten = 0x04,
    kImageShadow = 0x100,
    kImageShadowGradient = 0x200,
};

struct ImageShadow {
    bool gradient = true;
    int dx = 4;
    int dy = 4;
    int depthX = 7;
    int depthY = 7;
    int darkness = 50;  // 0..100
};

class CHtmlDrawTools {
public:
    // -1 and below nothing; 1..6 gradients; 7..15 shaded patterns; any other a
    // solid fill with the begin colour.
    void FillEffect(QPainter* p, int effect, const QRect& rect, Color begin, Color middle, Color end,
                    int granularity, int blendPercent) const;
    // Left and top edges in the first colour, right and bottom in the second.
    void DrawFrame(QPainter* p, const QRect& rect, Color topLeft, Color bottomRight, int style,
                   int width) const;
    void DrawLine(QPainter* p, int x1, int y1, int x2, int y2, Color colour, int style, int width) const;
    // The image stretched into the rectangle with the effect bits; pixels of
    // the key colour are left out when useKey.
    void DrawImage(QPainter* p, const QRect& target, const QImage& image, bool useKey, Color key,
                   unsigned effects, const ImageShadow& shadow) const;
    void Tile(QPainter* p, const QRect& area, const QImage& tile) const;
    // Darkens what lies under the mask's opaque pixels, offset by (dx, dy).
    void DrawShadow(QImage* target, const QImage& mask, const QPoint& at, const ImageShadow& shadow) const;

    static QImage ApplyImageEffects(const QImage& image, bool useKey, Color key, unsigned effects);
};

}  // namespace html
