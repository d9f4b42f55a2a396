#include "Pourvin/src/painter_device.h"

#include <QFont>

#include "Folvane/src/property_records.h"

namespace pourvin {

namespace {

QColor Colour(std::uint32_t argb) { return QColor::fromRgba(argb); }

QFont FontOf(const folvane::FontRecord& f, const QPainter* p) {
    QFont font(f.FtName);
    // Points on the device: the device's own resolution turns them to pixels.
    font.setPointSizeF(f.Size > 0 ? f.Size : 6.0);
    font.setBold((f.Style & 1) != 0);
    font.setItalic((f.Style & 2) != 0);
    (void)p;
    return font;
}

}  // namespace

int PainterDrawContext::DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) {
    QPen pen(Colour(argb));
    pen.setStyle(dashStyle != 0 ? Qt::DashLine : Qt::SolidLine);
    m_painter->save();
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect);
    m_painter->restore();
    return 0;
}

int PainterDrawContext::DrawLabel(const QString& text, const QRect& rect, const folvane::FontRecord& font,
                                  std::uint32_t argb) {
    m_painter->save();
    m_painter->setPen(Colour(argb));
    m_painter->setFont(FontOf(font, m_painter));
    m_painter->drawText(rect.topLeft(), text);
    m_painter->restore();
    return 0;
}

int PainterDrawContext::FillBoxes(const QRect* boxes, int count) {
    for (int i = 0; boxes != nullptr && i < count; ++i) m_painter->fillRect(boxes[i], Qt::black);
    return 0;
}

int PainterDrawContext::FillRect(const QRect& rect, std::uint32_t argb) {
    m_painter->fillRect(rect, Colour(argb));
    return 0;
}

int PainterDrawContext::DrawLine(QPoint from, QPoint to, const folvane::PenRecord* pen) {
    m_painter->save();
    QPen p(pen != nullptr && pen->Type >= 0 ? Colour(pen->PenBrush.ForeColor) : QColor(Qt::lightGray));
    m_painter->setPen(p);
    m_painter->drawLine(from, to);
    m_painter->restore();
    return 0;
}

int PainterDrawContext::DrawText(const QString& text, QPoint anchor, const folvane::FontRecord& font, int align) {
    m_painter->save();
    m_painter->setFont(FontOf(font, m_painter));
    m_painter->setPen(Qt::black);
    const int width = m_painter->fontMetrics().horizontalAdvance(text);
    const int x = align == 1 ? anchor.x() - width / 2 : align == 2 ? anchor.x() - width : anchor.x();
    m_painter->drawText(QPoint(x, anchor.y()), text);
    m_painter->restore();
    return 0;
}

DeviceContext DeviceOf(QPaintDevice* device, folvane::DrawContext* draw, int physOffsetX, int physOffsetY) {
    DeviceContext dc;
    dc.Draw = draw;
    if (device != nullptr) {
        dc.HorzRes = device->width();
        dc.VertRes = device->height();
        dc.HorzSize = device->widthMM();
        dc.VertSize = device->heightMM();
    }
    dc.PhysOffsetX = physOffsetX;
    dc.PhysOffsetY = physOffsetY;
    return dc;
}

}  // namespace pourvin
