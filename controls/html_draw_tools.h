#pragma once

// How the HTML drawer and its tooltip put the draw manager's pixel work on
// a painter: images with their effects and soft shadow, and shadow layers
// that darken whatever lies below when composed.

#include <QImage>
#include <QPoint>
#include <QRect>

#include "controls/draw_manager.h"
#include "controls/html_style.h"

class QPainter;

namespace html {

struct ImageShadow {
    bool gradient = true;
    int dx = 4;
    int dy = 4;
    int depthX = 7;
    int depthY = 7;
    int darkness = 50;  // 0..100
};

// The draw manager darkens a picture's pixels through a mask (white keeps,
// black darkens most); this gives that darkening as black with alpha, of
// the given size, with the mask placed at `at`.
QImage ShadowLayer(const QImage& mask, const QSize& size, const QPoint& at, bool gradient, int depthX, int depthY);

// The bitmap stretched into the rectangle with the effect flags; pixels of
// the key colour are left out when useKey; a shadow flag adds the soft
// shadow at the shadow's offset.
void DrawImageEffects(CDrawManager& manager, QPainter* p, const QRect& target, const QImage& image, bool useKey,
                      Color key, unsigned flags, const ImageShadow& shadow);

}  // namespace html
