#include "Folvane/src/rectangle_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

QString ImageFitOptions(double width, double height) {
    return QString::asprintf("boxsize={%f %f} position=center fitmethod=entire", width, height);
}

GdiRectangleItem::~GdiRectangleItem() { GdiRectangleItem::ReleaseCache(); }

void GdiRectangleItem::ReleaseCache() {
    m_offsets.clear();
    m_image.reset();
}

int GdiRectangleItem::Prepare() {
    ReleaseCache();
    const RectFigure* f = Record();
    if (f == nullptr) return 0;
    MapPoints(&m_offsets, f->Data.PtList, f->Data.Base, 2, *this);
    const RectF& r = f->Data.Rect;
    MapRect(&m_rect, r.RcL, r.RcT, r.RcWidth, r.RcHeight, f->Data.Base, *this);
    LoadImageFile(&m_image, f->Data.ImagePath);
    return 0;
}

int GdiRectangleItem::DrawGdiplus(gdiplus::Graphics* g) {
    const RectFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto& places = OnceOrPerOffset(m_offsets);
    if (f->Brush.Type == 3) {
        // One gradient per copy, so each shows the whole of it.
        for (const QPointF& o : places) {
            GradientGeom geometry;
            GradientGeometry(&geometry, f->Brush.LineGBrushInfo, o.x(), o.y(), *this);
            if (const auto brush = CreateBrush(f->Brush, *this, &geometry)) g->FillRectangle(*brush, m_rect.translated(o));
        }
    } else if (const auto brush = CreateBrush(f->Brush, *this)) {
        for (const QPointF& o : places) g->FillRectangle(*brush, m_rect.translated(o));
    }
    if (HasImage())
        for (const QPointF& o : places) g->DrawImage(*m_image, m_rect.translated(o));
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen) return 0;
    for (const QPointF& o : places) g->DrawRectangle(*pen, m_rect.translated(o));
    return 0;
}

PdfRectangleItem::~PdfRectangleItem() = default;

int PdfRectangleItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const RectFigure* f = Record();
        if (f == nullptr) return;
        const auto& places = OnceOrPerOffset(m_offsets);
        const auto rect = [&](const QRectF& r) { lib.Rect(r.x(), r.y() + r.height(), r.width(), r.height()); };
        for (const QPointF& o : places) {
            lib.Save();
            const QRectF r = m_rect.translated(o);
            FillOptionRecord fill;
            fill.Brush = &f->Brush;
            fill.Placement = o;
            if (SetFillState(&fill, r, *this, pdf) == 0 && !fill.Fill.isEmpty()) {
                rect(r);
                FillOrShade(lib, fill);
            }
            lib.Restore();
        }
        lib.Restore();
        if (!f->Data.ImagePath.isEmpty()) {
            const int image = lib.LoadImage(QStringLiteral("auto"), WideText(ResolveImagePath(f->Data.ImagePath)), QString());
            if (image >= 0) {
                for (const QPointF& o : places) {
                    const QRectF r = m_rect.translated(o);
                    lib.FitImage(image, r.x(), r.y() + r.height(), ImageFitOptions(r.width(), r.height()));
                }
                lib.CloseImage(image);
            }
        }
        lib.Save();
        if (SetStrokeState(f->Pen, pdf) != 0) return;
        for (const QPointF& o : places) {
            rect(m_rect.translated(o));
            lib.Stroke();
        }
    });
}

}  // namespace folvane
