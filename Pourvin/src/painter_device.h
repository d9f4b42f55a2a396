#pragma once

// A device context for the fill-data object over a QPainter: the drawing
// calls of the report pages, and what the device measures. Hosts (the report
// window, the maintainer command) draw, print and export through it.

#include <QPaintDevice>
#include <QPainter>

#include "Folvane/src/render_list.h"
#include "engine/i_fill_data.h"

namespace pourvin {

class PainterDrawContext : public folvane::DrawContext {
public:
    explicit PainterDrawContext(QPainter* painter) : m_painter(painter) {}
    QPainter* Painter() const { return m_painter; }

    int DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) override;
    int DrawLabel(const QString& text, const QRect& rect, const folvane::FontRecord& font, std::uint32_t argb) override;
    int FillBoxes(const QRect* boxes, int count) override;
    int FillRect(const QRect& rect, std::uint32_t argb) override;
    int DrawLine(QPoint from, QPoint to, const folvane::PenRecord* pen) override;
    int DrawText(const QString& text, QPoint anchor, const folvane::FontRecord& font, int align) override;

private:
    QPainter* m_painter;
};

// The device record of a paint device (its resolution and size in mm; a
// printer's printable-area offset when it is one), drawing through `draw`.
DeviceContext DeviceOf(QPaintDevice* device, folvane::DrawContext* draw, int physOffsetX = 0, int physOffsetY = 0);

}  // namespace pourvin
