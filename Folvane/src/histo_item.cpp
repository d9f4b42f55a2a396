#include "Folvane/src/histo_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/figure_text.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

namespace {

QRectF Bar(const RectI& bar) {
    const RectI r = NormalizedBar(bar);
    return QRectF(r.RcL, r.RcT, r.RcWidth, r.RcHeight);
}

}  // namespace

GdiHistoItem::~GdiHistoItem() { GdiHistoItem::ReleaseCache(); }

void GdiHistoItem::ReleaseCache() { m_layout = HistoLayout(); }

int GdiHistoItem::Prepare() {
    ReleaseCache();
    const HistoFigure* f = Record();
    if (f == nullptr) return 0;
    const RulerRecord ruler = Ruler() != nullptr ? *Ruler() : RulerRecord();
    m_layout = LayoutHisto(f->Data, QRect(X(), Y(), Width(), Height()), ruler);
    for (QString& label : m_layout.Labels) label = WideText(label);
    return 0;
}

int GdiHistoItem::DrawGdiplus(gdiplus::Graphics* g) {
    const HistoFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    if (const auto brush = CreateBrush(f->Brush, *this))
        for (const RectI& bar : m_layout.Bars) g->FillRectangle(*brush, Bar(bar));
    if (const auto pen = CreatePen(f->Pen, *this))
        for (const RectI& bar : m_layout.Bars) g->DrawRectangle(*pen, Bar(bar));
    if (f->Data.DrawComm == 0) return 0;
    DrawGdiLabels(g, *this, {&f->Font, &f->Align, &m_layout.LabelPoints, &m_layout.Labels}, AtLeastOne(DeviceScale()));
    return 0;
}

PdfHistoItem::~PdfHistoItem() = default;

int PdfHistoItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const HistoFigure* f = Record();
        if (f == nullptr) return;
        FillOptionRecord fill;
        fill.Brush = &f->Brush;
        if (SetFillState(&fill, GetRectF(), *this, pdf) == 0 && !fill.Fill.isEmpty()) {
            for (const RectI& bar : m_layout.Bars) {
                const QRectF r = Bar(bar);
                if (fill.Shading >= 0) lib.Save();
                lib.Rect(r.x(), r.y() + r.height(), r.width(), r.height());
                FillOrShade(lib, fill);
                if (fill.Shading >= 0) lib.Restore();
            }
        }
        if (SetStrokeState(f->Pen, pdf) == 0) {
            for (const RectI& bar : m_layout.Bars) {
                const QRectF r = Bar(bar);
                lib.Rect(r.x(), r.y() + r.height(), r.width(), r.height());
                lib.Stroke();
            }
        }
        WritePdfLabels(lib, pdf, {&f->Font, &f->Align, &m_layout.LabelPoints, &m_layout.Labels}, true);
    });
}

}  // namespace folvane
