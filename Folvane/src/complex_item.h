#pragma once

// A complex figure: an area made of member figures combined by its action
// list. On screen its regions are filled with the brush (no outline); in PDF
// its member paths become clipping paths and fills: the action type of the
// entry after a path decides whether that path clips even-odd (2), clips by
// the non-zero rule (5) or is filled, and the last path is filled inside the
// clips set before it.

#include <vector>

#include "Folvane/src/draw_item.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

class GdiComplexItem : public FigureItem<ComplexFigure> {
public:
    ~GdiComplexItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const std::vector<gdiplus::Region>& Regions() const { return m_regions; }

protected:
    std::vector<gdiplus::Region> m_regions;
};

class PdfComplexItem : public GdiComplexItem {
public:
    ~PdfComplexItem() override;
    int DrawPdf(PdfContext* pdf) override;
};

// How the complex item uses path i of n by the ActType of the entry after it.
QString ComplexPathOptions(int nextActType);

}  // namespace folvane
