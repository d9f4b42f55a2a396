#include "Folvane/src/arc_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

GdiArcItem::~GdiArcItem() { GdiArcItem::ReleaseCache(); }

void GdiArcItem::ReleaseCache() { m_offsets.clear(); }

int GdiArcItem::Prepare() {
    const ArcFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    MapPoints(&m_offsets, f->Data.PtList, f->Data.Base, 2, *this);
    const RectF& r = f->Data.Rect;
    MapRect(&m_rect, r.RcL, r.RcT, r.RcWidth, r.RcHeight, f->Data.Base, *this);
    return 0;
}

int GdiArcItem::DrawGdiplus(gdiplus::Graphics* g) {
    const ArcFigure* f = Record();
    if (f == nullptr || g == nullptr || m_rect.isEmpty()) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen) return 0;
    for (const QPointF& o : OnceOrPerOffset(m_offsets))
        g->DrawArc(*pen, m_rect.translated(o), f->Data.StartAngle, f->Data.SweepAngle);
    return 0;
}

PdfArcItem::~PdfArcItem() = default;

int PdfArcItem::PreparePdf() {
    if (const int r = Prepare(); r != 0) return r;
    const ArcFigure* f = Record();
    if (f == nullptr) return 0;
    try {
        ArcRecord arc;
        arc.X = m_rect.x();
        arc.Y = m_rect.y();
        arc.Width = m_rect.width();
        arc.Height = m_rect.height();
        arc.StartAngle = f->Data.StartAngle;
        arc.SweepAngle = f->Data.SweepAngle;
        ArcPathOptions(&arc);
        m_start = arc.Start;
        m_end = arc.End;
        m_radiusX = arc.RadiusX;
        m_radiusY = arc.RadiusY;
        m_options = arc.Options + QLatin1String(LargeArcOption(arc.SweepAngle));
    } catch (...) {
        return 1;
    }
    return 0;
}

int PdfArcItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const ArcFigure* f = Record();
        if (f == nullptr || m_rect.isEmpty() || SetStrokeState(f->Pen, pdf) != 0) return;
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            lib.MoveTo(m_start.x() + o.x(), m_start.y() + o.y());
            lib.EllipticalArc(m_end.x() + o.x(), m_end.y() + o.y(), m_radiusX, m_radiusY, m_options);
            lib.Stroke();
        }
    });
}

}  // namespace folvane
