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

