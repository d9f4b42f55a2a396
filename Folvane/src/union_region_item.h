#pragma once

// A union-complex figure: the regions of complex figures combined step by
// step and filled with the figure's brush. It appears on the screen, printed
// pages and page images; PDF files leave it out.

#include <memory>

#include "Folvane/src/draw_item.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

class GdiUnionRegionItem : public FigureItem<UnionComplexFigure> {
public:
    ~GdiUnionRegionItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const gdiplus::Region* HeldRegion() const { return m_region.get(); }

protected:
    std::unique_ptr<gdiplus::Region> m_region;
};

class PdfUnionRegionItem : public GdiUnionRegionItem {
public:
    ~PdfUnionRegionItem() override;
};

}  // namespace folvane
