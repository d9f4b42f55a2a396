#include "platform/gdi/dc.h"

#include <QTransform>

namespace platform {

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
    const QImage image(path);
    if (image.isNull()) return;
    dc->StretchBlt(left, top, right - left, bottom - top, image, 0, 0, image.width(), image.height());
}

void DrawImageFile(platform::CDC* dc, const QRect& rect, const QString& path) {
    DrawImageFile(dc, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(),
                  path);
}
