#pragma once

// A device context for the fill-data object over a QPainter: the report
// engine's graphics object on the painter (what the pages' render lists
// paint on) and what the device measures. Hosts (the report window, the
// maintainer command) draw, print and export through it.

#include <QPaintDevice>
#include <QPainter>

#include <memory>

#include "Folvane/src/render_list.h"
#include "Folvane/src/view_params.h"
#include "engine/i_fill_data.h"

namespace folvane {
class GraphicsDrawContext;
}

namespace pourvin {

class PainterDrawContext : public folvane::DrawContext {
public:
    // Fonts count against the device's resolution; pens against a view of
    // `mode` at the device's scale.
    PainterDrawContext(QPainter* painter, QPaintDevice* device, int mode);
    ~PainterDrawContext() override;

    int DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) override;
    int DrawLabel(const QString& text, const QRect& rect, const folvane::FontRecord& font, std::uint32_t argb) override;
    int FillBoxes(const QRect* boxes, int count) override;
    int FillRect(const QRect& rect, std::uint32_t argb) override;
    int DrawLine(QPoint from, QPoint to, const folvane::PenRecord* pen) override;
    int DrawText(const QString& text, QPoint anchor, const folvane::FontRecord& font, int align) override;
    gdiplus::Graphics* Graphics() override { return m_graphics.get(); }

private:
    folvane::ViewParams m_view;
    std::unique_ptr<gdiplus::Graphics> m_graphics;
    std::unique_ptr<folvane::GraphicsDrawContext> m_inner;
};

// The device record of a paint device (its resolution and size in mm; a
// printer's printable-area offset when it is one), drawing through `draw`.
DeviceContext DeviceOf(QPaintDevice* device, folvane::DrawContext* draw, int physOffsetX = 0, int physOffsetY = 0);

}  // namespace pourvin
