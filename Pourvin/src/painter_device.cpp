#include "Pourvin/src/painter_device.h"

#include "Folvane/src/graphics_draw_context.h"
#include "platform/gdiplus/gdiplus.h"

#include <algorithm>

namespace pourvin {

PainterDrawContext::PainterDrawContext(QPainter* painter, QPaintDevice* device, int mode) {
    m_view.MeasureUnit = mode;
    if (device != nullptr && device->widthMM() > 0) {
        m_view.PixelsPerMmH = static_cast<double>(device->width()) / device->widthMM();
        m_view.PixelsPerMm = static_cast<double>(device->height()) / std::max(1, device->heightMM());
        m_view.PenWidthFactor = m_view.PixelsPerMm * folvane::kScaleRatioPerPixelMm;
    }
    if (painter != nullptr)
        m_graphics = std::make_unique<gdiplus::Graphics>(painter, device != nullptr ? device->logicalDpiY() : 96.0);
    m_inner = std::make_unique<folvane::GraphicsDrawContext>(m_graphics.get(), &m_view);
}

PainterDrawContext::~PainterDrawContext() = default;

int PainterDrawContext::DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) {
    return m_inner->DrawOutline(rect, argb, dashStyle);
}
int PainterDrawContext::DrawLabel(const QString& text, const QRect& rect, const folvane::FontRecord& font,
                                  std::uint32_t argb) {
    return m_inner->DrawLabel(text, rect, font, argb);
}
int PainterDrawContext::FillBoxes(const QRect* boxes, int count) { return m_inner->FillBoxes(boxes, count); }
int PainterDrawContext::FillRect(const QRect& rect, std::uint32_t argb) { return m_inner->FillRect(rect, argb); }
int PainterDrawContext::DrawLine(QPoint from, QPoint to, const folvane::PenRecord* pen) {
    return m_inner->DrawLine(from, to, pen);
}
int PainterDrawContext::DrawText(const QString& text, QPoint anchor, const folvane::FontRecord& font, int align) {
    return m_inner->DrawText(text, anchor, font, align);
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
