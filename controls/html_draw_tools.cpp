#include "controls/html_draw_tools.h"

#include <QPainter>

namespace html {

QImage ShadowLayer(const QImage& mask, const QSize& size, const QPoint& at, bool gradient, int depthX, int depthY) {
    QImage layer(size, QImage::Format_ARGB32);
    layer.fill(Qt::white);
    CDrawManager::DrawShadow(&layer, at.x(), at.y(), mask.width(), mask.height(), mask, gradient, depthX, depthY);
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) row[x] = qRgba(0, 0, 0, 255 - qRed(row[x]));
    }
    return layer;
}

void DrawImageEffects(CDrawManager& manager, QPainter* p, const QRect& target, const QImage& image, bool useKey,
                      Color key, unsigned flags, const ImageShadow& shadow) {
    if (!p || image.isNull() || target.isEmpty()) return;
    const int w = target.width(), h = target.height();
    if ((flags & (kEffectShadow | kEffectShadowGradient)) && (shadow.dx || shadow.dy)) {
        // The picture's shape: black where it draws, white where its key is.
        const QImage mask = manager.CreateImageEffect(image, w, h, kEffectInvert | kEffectFill, useKey, key,
                                                      RGB(255, 255, 255));
        const QSize size(w + qAbs(shadow.dx) + shadow.depthX, h + qAbs(shadow.dy) + shadow.depthY);
        p->drawImage(target.topLeft(), ShadowLayer(mask, size, QPoint(shadow.dx, shadow.dy),
                                                   (flags & kEffectShadowGradient) != 0, shadow.depthX, shadow.depthY));
    }
    const QImage picture = manager.CreateImageEffect(image, w, h, flags & 0x800F, useKey, key, 0);
    p->drawImage(target.topLeft(), picture);
}

}  // namespace html
