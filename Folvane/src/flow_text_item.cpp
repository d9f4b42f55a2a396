#include "Folvane/src/flow_text_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_text.h"
#include "Folvane/src/pdf_guard.h"

namespace folvane {

GdiFlowTextItem::~GdiFlowTextItem() { GdiFlowTextItem::ReleaseCache(); }

void GdiFlowTextItem::ReleaseCache() { m_anchors.clear(); }

int GdiFlowTextItem::Prepare() {
    ReleaseCache();
    const FlowStrFigure* f = Record();
    if (f == nullptr) return 0;
    MapPoints(&m_anchors, f->Data.PtList, f->Data.Base, 1, *this);
    m_text = WideText(f->Data.Text);
    return 0;
}

int GdiFlowTextItem::DrawGdiplus(gdiplus::Graphics* g) {
    const FlowStrFigure* f = Record();
    if (f == nullptr || g == nullptr || m_anchors.empty()) return 0;
    const std::vector<QString> texts = Texts();
    const double zoom = View() != nullptr ? View()->Zoom : 1.0;
    DrawGdiLabels(g, *this, {&f->Font, &f->Align, &m_anchors, &texts}, AtLeastOne(zoom));
    return 0;
}

PdfFlowTextItem::~PdfFlowTextItem() = default;

int PdfFlowTextItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const FlowStrFigure* f = Record();
        if (f == nullptr) return;
        const std::vector<QString> texts = Texts();
        WritePdfLabels(lib, pdf, {&f->Font, &f->Align, &m_anchors, &texts}, false);
    });
}

}  // namespace folvane
