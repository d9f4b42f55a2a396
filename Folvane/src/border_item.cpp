#include "Folvane/src/border_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"

namespace folvane {

std::array<GdiBorderItem::Side, 4> GdiBorderItem::Sides() const {
    const BorderRecord* b = Record();
    const double x = X(), y = Y(), w = Width(), h = Height();
    return {{{b != nullptr ? &b->BorderL : nullptr, QLineF(x, y, x, y + h)},
             {b != nullptr ? &b->BorderT : nullptr, QLineF(x, y, x + w, y)},
             {b != nullptr ? &b->BorderR : nullptr, QLineF(x + w, y, x + w, y + h)},
             {b != nullptr ? &b->BorderB : nullptr, QLineF(x, y + h, x + w, y + h)}}};
}

int GdiBorderItem::DrawGdiplus(gdiplus::Graphics* g) {
    if (Record() == nullptr || g == nullptr) return 0;
    for (const Side& side : Sides())
        if (const auto pen = CreatePen(*side.Pen, *this)) g->DrawLine(*pen, side.Line.p1(), side.Line.p2());
    return 0;
}

PdfBorderItem::~PdfBorderItem() = default;

int PdfBorderItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        if (Record() == nullptr) return;
        for (const Side& side : Sides()) {
            if (SetStrokeState(*side.Pen, pdf) != 0) continue;
            lib.MoveTo(side.Line.x1(), side.Line.y1());
            lib.LineTo(side.Line.x2(), side.Line.y2());
            lib.Stroke();
        }
    });
}

}  // namespace folvane
