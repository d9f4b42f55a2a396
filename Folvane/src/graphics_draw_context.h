#pragma once

// Page drawing on a graphics object: the render lists paint on it, and the
// page's own parts (white page, margin frame, page number) and the design-time
// decorations (outline, label, handles) are drawn here with the same tools.

#include "Folvane/src/draw_item.h"
#include "Folvane/src/render_list.h"

namespace folvane {

class GraphicsDrawContext final : public DrawContext {
public:
    GraphicsDrawContext(gdiplus::Graphics* graphics, const ViewParams* view);

    int DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) override;
    int DrawLabel(const QString& text, const QRect& rect, const FontRecord& font, std::uint32_t argb) override;
    int FillBoxes(const QRect* boxes, int count) override;
    int FillRect(const QRect& rect, std::uint32_t argb) override;
    // A null pen is the default pen: opaque black, one pixel.
    int DrawLine(QPoint from, QPoint to, const PenRecord* pen) override;
    // Align 0 starts at the anchor, 1 centres on it, 2 ends at it; the text's top is on the anchor.
    int DrawText(const QString& text, QPoint anchor, const FontRecord& font, int align) override;
    gdiplus::Graphics* Graphics() override { return m_pGraphics; }

private:
    gdiplus::Graphics* m_pGraphics;
    DrawItem m_view;  // what pens are made against: the view record, no rectangle
};

}  // namespace folvane
