#include "Folvane/src/background_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/util/mul_div.h"

namespace folvane {

GdiBackgroundItem::~GdiBackgroundItem() { GdiBackgroundItem::ReleaseCache(); }

void GdiBackgroundItem::ReleaseCache() { m_picture.reset(); }

std::vector<int> GdiBackgroundItem::GridOffsets(int origin, int extent, int count) {
    std::vector<int> out;
    for (int i = 1; i < count; ++i) out.push_back(origin + platform::MulDiv(extent, i, count));
    return out;
}

int GdiBackgroundItem::Prepare() {
    if (const BkRecord* bk = Record()) LoadImageFile(&m_picture, bk->Data.ImagePath);
    return 0;
}

int GdiBackgroundItem::DrawGdiplus(gdiplus::Graphics* g) {
    const BkRecord* bk = Record();
    if (bk == nullptr || g == nullptr) return 0;
    const int x = X(), y = Y(), w = Width(), h = Height();
    if (const auto brush = CreateBrush(bk->BkBrush, *this)) g->FillRectangle(*brush, QRectF(x, y, w, h));
    if (m_picture) g->DrawImage(*m_picture, QRectF(x + 1, y + 1, w - 2, h - 2));
    if (const auto pen = CreatePen(bk->HPen, *this))
        for (const int xi : GridOffsets(x, w, bk->Data.HLineNUM)) g->DrawLine(*pen, QPointF(xi, y), QPointF(xi, y + h));
    if (const auto pen = CreatePen(bk->VPen, *this))
        for (const int yj : GridOffsets(y, h, bk->Data.VLineNUM)) g->DrawLine(*pen, QPointF(x, yj), QPointF(x + w, yj));
    return 0;
}

PdfBackgroundItem::~PdfBackgroundItem() = default;

int PdfBackgroundItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const BkRecord* bk = Record();
        if (bk == nullptr) return;
        const double x = X(), y = Y(), w = Width(), h = Height();
        FillOptionRecord fill;
        fill.Brush = &bk->BkBrush;
        // A brush that sets no fill colour (a hatch) fills nothing rather than
        // whatever colour the page had.
        if (SetFillState(&fill, GetRectF(), *this, pdf) == 0 && !fill.Fill.isEmpty()) {
            lib.Rect(x, y + h, w, h);
            if (fill.Shading < 0) {
                lib.Fill();
            } else {
                lib.Clip();
                lib.ShFill(fill.Shading);
            }
        }
        if (!bk->Data.ImagePath.isEmpty()) {
            const int image = lib.LoadImage(QStringLiteral("auto"), WideText(ResolveImagePath(bk->Data.ImagePath)), QString());
            if (image >= 0) {
                lib.FitImage(image, x, y + h,
                             QString::asprintf("boxsize={%f %f} position=center fitmethod=entire", w, h));
                lib.CloseImage(image);
            }
        }
        if (SetStrokeState(bk->HPen, pdf) == 0) {
            for (const int xi : GridOffsets(X(), Width(), bk->Data.HLineNUM)) {
                lib.MoveTo(xi, y);
                lib.LineTo(xi, y + h);
                lib.Stroke();
            }
        }
        if (SetStrokeState(bk->VPen, pdf) == 0) {
            for (const int yj : GridOffsets(Y(), Height(), bk->Data.VLineNUM)) {
                lib.MoveTo(x, yj);
                lib.LineTo(x + w, yj);
                lib.Stroke();
            }
        }
    });
}

}  // namespace folvane
