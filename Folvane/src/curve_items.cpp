#include "Folvane/src/curve_items.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

GdiCloseCurveItem::~GdiCloseCurveItem() { GdiCloseCurveItem::ReleaseCache(); }
void GdiCloseCurveItem::ReleaseCache() { m_points.clear(); }

int GdiCloseCurveItem::Prepare() {
    const CloseCurveFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    MapPoints(&m_points, f->Data.PtList, f->Data.Base, 0, *this);
    return 0;
}

int GdiCloseCurveItem::DrawGdiplus(gdiplus::Graphics* g) {
    const CloseCurveFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    if (const auto brush = CreateBrush(f->Brush, *this))
        g->FillClosedCurve(*brush, m_points, f->Data.FillMode, static_cast<float>(f->Data.Tension));
    const auto pen = CreatePen(f->Pen, *this);
    if (pen && !m_points.empty()) g->DrawClosedCurve(*pen, m_points, static_cast<float>(f->Data.Tension));
    return 0;
}

PdfCloseCurveItem::~PdfCloseCurveItem() = default;

int PdfCloseCurveItem::PreparePdf() {
    const int r = Prepare();
    m_smoothed = SmoothedPoints(m_points, true, kSmoothStepClosed);
    return r;
}

int PdfCloseCurveItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const CloseCurveFigure* f = Record();
        if (f == nullptr || SetStrokeState(f->Pen, pdf) != 0) return;
        StrokeSegments(lib, m_smoothed);
    });
}

GdiCurveItem::~GdiCurveItem() { GdiCurveItem::ReleaseCache(); }
void GdiCurveItem::ReleaseCache() { m_points.clear(); }

int GdiCurveItem::Prepare() {
    const CurveFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    MapPoints(&m_points, f->Data.PtList, f->Data.Base, 0, *this);
    return 0;
}

int GdiCurveItem::DrawGdiplus(gdiplus::Graphics* g) {
    const CurveFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    if (pen && !m_points.empty())
        g->DrawCurve(*pen, m_points, f->Data.Offset, f->Data.Segment, static_cast<float>(f->Data.Tension));
    return 0;
}

PdfCurveItem::~PdfCurveItem() = default;

int PdfCurveItem::PreparePdf() {
    const int r = Prepare();
    m_smoothed = SmoothedPoints(m_points, false, kSmoothStepOpen);
    return r;
}

int PdfCurveItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const CurveFigure* f = Record();
        if (f == nullptr || SetStrokeState(f->Pen, pdf) != 0) return;
        StrokeSegments(lib, m_smoothed);
    });
}

GdiEllipseItem::~GdiEllipseItem() { GdiEllipseItem::ReleaseCache(); }
void GdiEllipseItem::ReleaseCache() { m_offsets.clear(); }

int GdiEllipseItem::Prepare() {
    const RectFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    MapPoints(&m_offsets, f->Data.PtList, f->Data.Base, 2, *this);
    const RectF& r = f->Data.Rect;
    MapRect(&m_rect, r.RcL, r.RcT, r.RcWidth, r.RcHeight, f->Data.Base, *this);
    return 0;
}

int GdiEllipseItem::DrawGdiplus(gdiplus::Graphics* g) {
    const RectFigure* f = Record();
    if (f == nullptr || g == nullptr || m_rect.isEmpty()) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
        GradientGeom geometry;
        GradientGeometry(&geometry, f->Brush.LineGBrushInfo, o.x(), o.y(), *this);
        const QRectF r = m_rect.translated(o);
        if (const auto brush = CreateBrush(f->Brush, *this, &geometry)) g->FillEllipse(*brush, r);
        if (pen) g->DrawEllipse(*pen, r);
    }
    return 0;
}

PdfEllipseItem::~PdfEllipseItem() = default;

int PdfEllipseItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const RectFigure* f = Record();
        if (f == nullptr || m_rect.isEmpty()) return;
        const auto ellipse = [&](const QRectF& r) {
            lib.Ellipse(r.x() + r.width() / 2, r.y() + r.height() / 2, r.width() / 2, r.height() / 2);
        };
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            lib.Save();
            const QRectF r = m_rect.translated(o);
            FillOptionRecord fill;
            fill.Brush = &f->Brush;
            fill.Placement = o;
            if (SetFillState(&fill, r, *this, pdf) == 0 && !fill.Fill.isEmpty()) {
                ellipse(r);
                FillOrShade(lib, fill);
            }
            lib.Restore();
        }
        lib.Restore();
        lib.Save();
        if (SetStrokeState(f->Pen, pdf) != 0) return;
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            ellipse(m_rect.translated(o));
            lib.Stroke();
        }
    });
}

}  // namespace folvane
