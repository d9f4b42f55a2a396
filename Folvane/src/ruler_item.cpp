#include "Folvane/src/ruler_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_text.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

RulerItem::~RulerItem() = default;

const RulerSide* RulerItem::SideRecord(RulerEdge edge) const {
    const RulerRecord* r = Record();
    if (r == nullptr) return nullptr;
    switch (edge) {
        case RulerEdge::Left: return &r->RulerL;
        case RulerEdge::Right: return &r->RulerR;
        case RulerEdge::Top: return &r->RulerT;
        default: return &r->RulerB;
    }
}

int RulerItem::PrepareSide(RulerEdge edge) {
    const RulerSide* s = SideRecord(edge);
    if (s == nullptr) return 0;
    return PrepareRulerSide(*s, edge, QRect(X(), Y(), Width(), Height()), PixelsPerMm(), m_sides[static_cast<size_t>(edge)]);
}

int RulerItem::Prepare() {
    if (Record() == nullptr) return 0;
    for (RulerEdge e : {RulerEdge::Left, RulerEdge::Right, RulerEdge::Top, RulerEdge::Bottom}) PrepareSide(e);
    return 0;
}

int RulerItem::DrawSide(RulerEdge edge, gdiplus::Graphics* g) {
    const RulerSide* s = SideRecord(edge);
    if (s == nullptr || g == nullptr) return 0;
    const RulerSideState& st = m_sides[static_cast<size_t>(edge)];
    const QRect rect(X(), Y(), Width(), Height());
    if (s->DrawLine != 0) {
        if (const auto pen = CreatePen(s->RulerPen, *this)) {
            const size_t n = std::min(st.TickPositions.size(), static_cast<size_t>(std::max(s->LineMaxNum, 0)));
            for (size_t i = 0; i < n; ++i) {
                const QLine l = RulerTickLine(edge, rect, st.TickLength, st.TickPositions[i]);
                g->DrawLine(*pen, l.p1(), l.p2());
            }
        }
    }
    if (RulerSideDrawsLabels(*s, st)) {
        const std::vector<QPointF> points(st.LabelAnchors.begin(), st.LabelAnchors.begin() + s->CommMaxNum);
        DrawGdiLabels(g, *this, {&s->RulerFont, &s->RulerTAlign, &points, &st.LabelTexts}, AtLeastOne(DeviceScale()));
    }
    return 0;
}

int RulerItem::DrawGdiplus(gdiplus::Graphics* g) {
    if (Record() == nullptr) return 0;
    for (RulerEdge e : {RulerEdge::Left, RulerEdge::Right, RulerEdge::Top, RulerEdge::Bottom}) DrawSide(e, g);
    return 0;
}

PdfRulerItem::~PdfRulerItem() = default;

int PdfRulerItem::DrawSidePdf(RulerEdge edge, PdfContext* pdf) {
    const RulerSide* s = SideRecord(edge);
    if (s == nullptr) return 0;
    const RulerSideState& st = m_sides[static_cast<size_t>(edge)];
    const QRect rect(X(), Y(), Width(), Height());
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        if (s->DrawLine != 0 && SetStrokeState(s->RulerPen, pdf) == 0) {
            const size_t n = std::min(st.TickPositions.size(), static_cast<size_t>(std::max(s->LineMaxNum, 0)));
            for (size_t i = 0; i < n; ++i) {
                const QLine l = RulerTickLine(edge, rect, st.TickLength, st.TickPositions[i]);
                lib.MoveTo(l.x1(), l.y1());
                lib.LineTo(l.x2(), l.y2());
                lib.Stroke();
            }
        }
        lib.Restore();
        lib.Save();
        if (RulerSideDrawsLabels(*s, st)) {
            const std::vector<QPointF> points(st.LabelAnchors.begin(), st.LabelAnchors.begin() + s->CommMaxNum);
            WritePdfLabels(lib, pdf, {&s->RulerFont, &s->RulerTAlign, &points, &st.LabelTexts}, false);
        }
    });
}

int PdfRulerItem::DrawPdf(PdfContext* pdf) {
    if (Record() == nullptr) return 0;
    for (RulerEdge e : {RulerEdge::Left, RulerEdge::Top, RulerEdge::Right, RulerEdge::Bottom})
        if (const int r = DrawSidePdf(e, pdf); r != 0) return r;
    return 0;
}

}  // namespace folvane
