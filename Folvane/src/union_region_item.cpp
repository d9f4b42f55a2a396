#include "Folvane/src/union_region_item.h"

#include "Folvane/src/draw_resources.h"

namespace folvane {

GdiUnionRegionItem::~GdiUnionRegionItem() { GdiUnionRegionItem::ReleaseCache(); }

void GdiUnionRegionItem::ReleaseCache() { m_region.reset(); }

int GdiUnionRegionItem::Prepare() {
    const UnionComplexFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    auto region = std::make_unique<gdiplus::Region>();
    CombineUnionRegion(region.get(), f->Data, *this);
    m_region = std::move(region);
    return 0;
}

int GdiUnionRegionItem::DrawGdiplus(gdiplus::Graphics* g) {
    const UnionComplexFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto brush = CreateBrush(f->Brush, *this);
    if (!brush) return 0;
    if (m_region) g->FillRegion(*brush, *m_region);
    return 0;
}

PdfUnionRegionItem::~PdfUnionRegionItem() = default;

}  // namespace folvane
