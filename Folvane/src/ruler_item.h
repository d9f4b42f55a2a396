#pragma once

// The rulers of a control: on each of its four sides a row of ticks along a
// numeric scale and labels (tick values or texts from a list), standing
// outside the control's rectangle. The geometry is made once per prepare and
// drawn by either output; the screen draws left, right, top, bottom and PDF
// left, top, right, bottom, a failing PDF side ending the ruler.

#include <array>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/fig_ruler_layout.h"

namespace folvane {

class RulerItem : public RecordItem<RulerRecord> {
public:
    ~RulerItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    int MatchName(const CtrlHeader&) const override { return 1; }

    int PrepareSide(RulerEdge edge);
    int DrawSide(RulerEdge edge, gdiplus::Graphics* graphics);
    const RulerSideState& State(RulerEdge edge) const { return m_sides[static_cast<size_t>(edge)]; }

protected:
    const RulerSide* SideRecord(RulerEdge edge) const;

    std::array<RulerSideState, 4> m_sides;
};

class PdfRulerItem : public RulerItem {
public:
    ~PdfRulerItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
    int DrawSidePdf(RulerEdge edge, PdfContext* pdf);
};

}  // namespace folvane
