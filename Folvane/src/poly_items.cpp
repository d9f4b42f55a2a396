#include "Folvane/src/poly_items.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

int GdiPolylineItem::DrawGdiplus(gdiplus::Graphics* g) {
    const LineFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen || m_points.empty()) return 0;
    for (const auto& copy : MovedCopies(m_points, m_offsets)) g->DrawLines(*pen, copy);
    return 0;
}

PdfPolylineItem::~PdfPolylineItem() = default;

int PdfPolylineItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const LineFigure* f = Record();
        if (f == nullptr || SetStrokeState(f->Pen, pdf) != 0 || m_points.size() < 2) return;
        for (const auto& copy : MovedCopies(m_points, m_offsets)) StrokeSegments(lib, copy);
    });
}

GdiPolygonItem::~GdiPolygonItem() { GdiPolygonItem::ReleaseCache(); }

void GdiPolygonItem::ReleaseCache() {
    m_points.clear();
    m_offsets.clear();
}

int GdiPolygonItem::Prepare() {
    ReleaseCache();
    const PolyFigure* f = Record();
    if (f == nullptr) return 0;
    MapPoints(&m_offsets, f->Data.OffsetPtList, f->Data.Base, 2, *this);
    MapPoints(&m_points, f->Data.PtList, f->Data.Base, 0, *this);
    return 0;
}

QRectF GdiPolygonItem::GetRectF() const {
    QRectF r;
    BoundingRect(&r, m_points);
    return r;
}

int GdiPolygonItem::DrawGdiplus(gdiplus::Graphics* g) {
    const PolyFigure* f = Record();
    if (f == nullptr || g == nullptr || m_points.empty()) return 0;
    const auto brush = CreateBrush(f->Brush, *this);
    const auto pen = CreatePen(f->Pen, *this);
    for (const auto& copy : MovedCopies(m_points, m_offsets)) {
        if (brush) g->FillPolygon(*brush, copy, f->Data.FillMode);
        if (pen) g->DrawPolygon(*pen, copy);
    }
    return 0;
}

PdfPolygonItem::~PdfPolygonItem() = default;

int PdfPolygonItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const PolyFigure* f = Record();
        if (f == nullptr || m_points.size() <= 2) return;
        const auto outline = [&lib](const std::vector<QPointF>& pts) {
            lib.MoveTo(pts[0].x(), pts[0].y());
            for (size_t i = 1; i < pts.size(); ++i) lib.LineTo(pts[i].x(), pts[i].y());
            lib.ClosePath();
        };
        const QRectF bounds = GetRectF();
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            lib.Save();
            std::vector<QPointF> moved = m_points;
            for (QPointF& p : moved) p += o;
            FillOptionRecord fill;
            fill.Brush = &f->Brush;
            fill.Placement = o;
            if (SetFillState(&fill, bounds.translated(o), *this, pdf) == 0 && !fill.Fill.isEmpty()) {
                outline(moved);
                FillOrShade(lib, fill);
            }
            lib.Restore();
        }
        lib.Restore();
        lib.Save();
        if (SetStrokeState(f->Pen, pdf) != 0) return;
        for (const auto& copy : MovedCopies(m_points, m_offsets)) {
            outline(copy);
            lib.Stroke();
        }
    });
}

}  // namespace folvane
