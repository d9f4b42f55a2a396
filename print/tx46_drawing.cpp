#include "print/tx46_drawing.h"

#include <QPainterPath>
#include <algorithm>

using namespace platform;

double Tx46DeviceScale(const CDC* dc) {
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
    return dpi > 0 ? dpi / 600.0 : 1.0;
}

QFont Tx46WorldFont(const QString& family, double size) {
    QFont f(family);
    f.setPixelSize(std::max(1, static_cast<int>(size)));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DrawArrow(QPainter* p, QPointF tail, QPointF head, double width) {
    if (!p) return;
    const QLineF line(tail, head);
    if (line.length() <= 0) return;
    // The head is twice the pen wide and as long, the shaft stops at its base.
    const double headLength = std::min(2.0 * width, line.length());
    const QPointF unit = (head - tail) / line.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = head - unit * headLength;
    p->save();
    p->setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(tail, base);
    QPainterPath arrow;
    arrow.moveTo(head);
    arrow.lineTo(base + normal * width);
    arrow.lineTo(base - normal * width);
    arrow.closeSubpath();
    p->setPen(Qt::NoPen);
    p->fillPath(arrow, Qt::black);
    p->restore();
}

void FillHatch(QPainter* p, const QRectF& rect, int hatchStyle, const QColor& fore, const QColor& back,
               double spacing, double lineWidth) {
    if (!p || rect.isEmpty()) return;
    p->save();
    p->fillRect(rect, back);
    p->setClipRect(rect, Qt::IntersectClip);
    p->setPen(QPen(fore, std::max(1.0, lineWidth)));
    const double step = std::max(2.0, spacing);
    const bool forward = hatchStyle == 2 || hatchStyle == 5;
    const bool backward = hatchStyle == 3 || hatchStyle == 5;
    const bool cross = hatchStyle == 4;
    const double w = rect.width(), h = rect.height();
    // Diagonals at 45 degrees, started far enough out to cover the corners.
    for (double o = -h; o < w; o += step) {
        if (forward) p->drawLine(QPointF(rect.left() + o, rect.top()), QPointF(rect.left() + o + h, rect.bottom()));
        if (backward) p->drawLine(QPointF(rect.left() + o, rect.bottom()), QPointF(rect.left() + o + h, rect.top()));
    }
    if (cross) {
        for (double x = rect.left() + step / 2; x < rect.right(); x += step) p->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        for (double y = rect.top() + step / 2; y < rect.bottom(); y += step) p->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    p->restore();
}
