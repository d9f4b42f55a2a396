#include "Folvane/src/pie_items.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/figure_text.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

GdiPieItem::~GdiPieItem() { GdiPieItem::ReleaseCache(); }

void GdiPieItem::ReleaseCache() { m_offsets.clear(); }

int GdiPieItem::Prepare() {
    ReleaseCache();
    const PieFigure* f = Record();
    if (f == nullptr) return 0;
    MapPoints(&m_offsets, f->Data.PtList, f->Data.Base, 2, *this);
    const RectF& r = f->Data.Rect;
    MapRect(&m_rect, r.RcL, r.RcT, r.RcWidth, r.RcHeight, f->Data.Base, *this);
    return 0;
}

int GdiPieItem::DrawGdiplus(gdiplus::Graphics* g) {
    const PieFigure* f = Record();
    if (f == nullptr || g == nullptr || m_rect.isEmpty()) return 0;
    const double start = f->Data.StartAngle, sweep = f->Data.SweepAngle;
    if (const auto brush = CreateBrush(f->Brush, *this))
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) g->FillPie(*brush, m_rect.translated(o), start, sweep);
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen) return 0;
    for (const QPointF& o : OnceOrPerOffset(m_offsets)) g->DrawPie(*pen, m_rect.translated(o), start, sweep);
    return 0;
}

PdfSector PdfSector::Of(const QRectF& rect, double start, double sweep) {
    ArcRecord arc;
    arc.X = rect.x();
    arc.Y = rect.y();
    arc.Width = rect.width();
    arc.Height = rect.height();
    arc.StartAngle = start;
    arc.SweepAngle = sweep;
    ArcPathOptions(&arc);
    PdfSector s;
    s.Centre = arc.Centre;
    s.Start = arc.Start;
    s.End = arc.End;
    s.RadiusX = arc.RadiusX;
    s.RadiusY = arc.RadiusY;
    s.Options = arc.Options + QLatin1String(LargeArcOption(sweep));
    return s;
}

void PdfSector::Add(pdf::PdfLib& lib, QPointF o) const {
    lib.MoveTo(Centre.x() + o.x(), Centre.y() + o.y());
    lib.LineTo(Start.x() + o.x(), Start.y() + o.y());
    lib.EllipticalArc(End.x() + o.x(), End.y() + o.y(), RadiusX, RadiusY, WideText(Options));
    lib.ClosePath();
}

PdfPieItem::~PdfPieItem() = default;

int PdfPieItem::PreparePdf() {
    if (const int r = Prepare(); r != 0) return r;
    const PieFigure* f = Record();
    if (f == nullptr) return 0;
    try {
        m_sector = PdfSector::Of(m_rect, f->Data.StartAngle, f->Data.SweepAngle);
    } catch (...) {
        return 1;
    }
    return 0;
}

int PdfPieItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const PieFigure* f = Record();
        if (f == nullptr || m_rect.isEmpty()) return;
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            lib.Save();
            FillOptionRecord fill;
            fill.Brush = &f->Brush;
            fill.Placement = o;
            if (SetFillState(&fill, m_rect.translated(o), *this, pdf) == 0 && !fill.Fill.isEmpty()) {
                m_sector.Add(lib, o);
                FillOrShade(lib, fill);
            }
            lib.Restore();
        }
        lib.Restore();
        lib.Save();
        if (SetStrokeState(f->Pen, pdf) != 0) return;
        for (const QPointF& o : OnceOrPerOffset(m_offsets)) {
            m_sector.Add(lib, o);
            lib.Stroke();
        }
    });
}

GdiLabelledPieItem::~GdiLabelledPieItem() { GdiLabelledPieItem::ReleaseCache(); }

void GdiLabelledPieItem::ReleaseCache() { m_slices.clear(); }

int GdiLabelledPieItem::Prepare() {
    ReleaseCache();
    const FPieFigure* f = Record();
    if (f == nullptr) return 0;
    MapRect(&m_rect, f->Rect.RcL, f->Rect.RcT, f->Rect.RcWidth, f->Rect.RcHeight, f->Base, *this);
    std::vector<QString> comments;
    for (const QString& c : f->Comment) comments.push_back(WideText(c));
    m_slices = LabelledPieSlices(m_rect, f->StartDegree, f->TotalValue, f->Value, comments);
    return 0;
}

void GdiLabelledPieItem::SweepingLabels(std::vector<QPointF>* points, std::vector<QString>* texts) const {
    for (const PieSlice& s : m_slices) {
        if (!(s.Sweep > 0)) continue;
        points->push_back(s.LabelPoint);
        texts->push_back(s.Label);
    }
}

int GdiLabelledPieItem::DrawGdiplus(gdiplus::Graphics* g) {
    const FPieFigure* f = Record();
    if (f == nullptr || g == nullptr || m_rect.isEmpty()) return 0;
    for (size_t i = 0; i < m_slices.size() && i < f->BrushList.size(); ++i) {
        if (!(m_slices[i].Sweep > 0)) continue;
        if (const auto brush = CreateBrush(f->BrushList[i], *this))
            g->FillPie(*brush, m_rect, m_slices[i].Start, m_slices[i].Sweep);
    }
    for (size_t i = 0; i < m_slices.size() && i < f->PenList.size(); ++i) {
        if (!(m_slices[i].Sweep > 0)) continue;
        if (const auto pen = CreatePen(f->PenList[i], *this)) g->DrawPie(*pen, m_rect, m_slices[i].Start, m_slices[i].Sweep);
    }
    if (f->DrawComm == 0) return 0;
    std::vector<QPointF> points;
    std::vector<QString> texts;
    SweepingLabels(&points, &texts);
    const double zoom = View() != nullptr ? View()->Zoom : 1.0;
    DrawGdiLabels(g, *this, {&f->Font, &f->TextAlign, &points, &texts}, AtLeastOne(zoom));
    return 0;
}

PdfLabelledPieItem::~PdfLabelledPieItem() = default;

int PdfLabelledPieItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const FPieFigure* f = Record();
        if (f == nullptr) return;
        if (!m_rect.isEmpty()) {
            for (size_t i = 0; i < m_slices.size() && i < f->BrushList.size(); ++i) {
                if (!(m_slices[i].Sweep > 0)) continue;
                lib.Save();
                const PdfSector sector = PdfSector::Of(m_rect, m_slices[i].Start, m_slices[i].Sweep);
                FillOptionRecord fill;
                fill.Brush = &f->BrushList[i];
                if (SetFillState(&fill, m_rect, *this, pdf) == 0 && !fill.Fill.isEmpty()) {
                    sector.Add(lib);
                    FillOrShade(lib, fill);
                }
                lib.Restore();
            }
            for (size_t i = 0; i < m_slices.size() && i < f->PenList.size(); ++i) {
                if (!(m_slices[i].Sweep > 0)) continue;
                lib.Save();
                if (SetStrokeState(f->PenList[i], pdf) == 0) {
                    PdfSector::Of(m_rect, m_slices[i].Start, m_slices[i].Sweep).Add(lib);
                    lib.Stroke();
                }
                lib.Restore();
            }
        }
        std::vector<QPointF> points;
        std::vector<QString> texts;
        SweepingLabels(&points, &texts);
        lib.Save();
        WritePdfLabels(lib, pdf, {&f->Font, &f->TextAlign, &points, &texts}, true);
        lib.Restore();
    });
}

}  // namespace folvane
