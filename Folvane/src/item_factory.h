#pragma once

// Where the render lists get the items they do not make themselves: one per
// figure kind, the ruler item and the flow-text item, each as the screen item
// or its PDF twin. A kind whose items are not built yet gets a figure item
// that matches its GUID and draws nothing.

#include <memory>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/render_list.h"

namespace folvane {

std::unique_ptr<DrawItem> MakeFigureItem(FigureKind kind, ItemSide side);
std::unique_ptr<DrawItem> MakeRulerItem(ItemSide side);
std::unique_ptr<DrawItem> MakeFlowTextItem(ItemSide side);

// The screen item or its PDF twin (which derives from it).
template <class GdiItem, class PdfItem>
std::unique_ptr<DrawItem> MakeTwin(ItemSide side) {
    static_assert(std::is_base_of_v<GdiItem, PdfItem>, "a PDF item derives from its screen item");
    if (side == ItemSide::Pdf) return std::make_unique<PdfItem>();
    return std::make_unique<GdiItem>();
}

}  // namespace folvane
