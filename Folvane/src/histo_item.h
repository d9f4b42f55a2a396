#pragma once

// A histogram figure: one bar per value on the scales of two ruler sides,
// filled and outlined, with an optional label at the value end of each bar.
// The screen shows labels only when DrawComm is set; PDF always writes them.

#include "Folvane/src/draw_item.h"
#include "Folvane/src/fig_histo.h"

namespace folvane {

class GdiHistoItem : public FigureItem<HistoFigure> {
public:
    ~GdiHistoItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const HistoLayout& Layout() const { return m_layout; }

protected:
    HistoLayout m_layout;
};

class PdfHistoItem : public GdiHistoItem {
public:
    ~PdfHistoItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
