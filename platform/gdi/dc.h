#pragma once

// A device context over QPainter: drawing code written against device
// contexts draws on a widget, an image, a printer or a PDF alike. Only what
// the callers need is here; the painter stays owned by the caller.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace platform {

// Right and bottom are exclusive, as the callers count them.
inline QRect RectFromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

class CDC {
public:
    explicit CDC(QPainter* painter) : m_painter(painter) {}

    QPainter* Painter() const { return m_painter; }

    // Copies the source rectangle of the image stretched into the target
    // rectangle (a plain copy; negative sizes mirror as the old calls did).
    void StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                    int sw, int sh);
    void FillSolidRect(int left, int top, int right, int bottom, const QColor& colour);

private:
    QPainter* m_painter;
};

}  // namespace platform

// Draws the image file stretched into the rectangle; a file that cannot be
// read draws nothing.
void DrawImageFile(platform::CDC* dc, int left, int top, int right, int bottom, const QString& path);
void DrawImageFile(platform::CDC* dc, const QRect& rect, const QString& path);
