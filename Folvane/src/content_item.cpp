#include "Folvane/src/content_item.h"

#include <new>

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

int GdiContentItem::Prepare() {
    if (const ContentRecord* c = Record()) m_text = WideText(c->Data.Text);
    return 0;
}

QRectF GdiContentItem::RotatedLayout(int x, int y, int width, int height) {
    const double left = x - static_cast<double>(static_cast<long long>(x + height / 2.0));
    const double top = y - static_cast<double>(static_cast<long long>(y + width / 2.0));
    return QRectF(left, top, height, width);
}

double GdiContentItem::RotatedEmSize() const {
    const ContentRecord* c = Record();
    const double s = DeviceScale() >= 1.0 ? DeviceScale() : 1.0;
    return c != nullptr ? s * c->Font.Size * kPointsToPixels : 0.0;
}

int GdiContentItem::DrawGdiplus(gdiplus::Graphics* g) {
    const ContentRecord* c = Record();
    if (c == nullptr || g == nullptr) return 0;
    const auto brush = CreateBrush(c->Font.PenBrush, *this);
    const auto font = CreateFont(c->Font, *this);
    std::unique_ptr<gdiplus::StringFormat> format;
    std::unique_ptr<gdiplus::Matrix> rotation;
    CreateStringFormat(c->TAlign, &format, &rotation);
    if (!brush || !font || !format) return 0;
    const int x = X(), y = Y(), w = Width(), h = Height();
    if (rotation) {
        gdiplus::Path path(gdiplus::FillAlternate);
        gdiplus::Matrix matrix = *rotation;
        matrix.Translate(x + w / 2.0, y + h / 2.0, gdiplus::OrderAppend);
        g->Keep(path.AddString(m_text, WideText(c->Font.FtName), c->Font.Style, RotatedEmSize(),
                               RotatedLayout(x, y, w, h), *format));
        path.Transform(matrix);
        g->FillPath(*brush, path);
    } else {
        g->DrawString(WideText(c->Data.Text), *font, QRectF(x, y, w, h), *format, *brush);
    }
    return 0;
}

PdfContentItem::~PdfContentItem() = default;

int PdfContentItem::PreparePdf() {
    try {
        Prepare();
    } catch (...) {
        return 1;
    }
    return 0;
}

QRectF PdfContentItem::FlowBox() const {
    const ContentRecord* c = Record();
    QRectF box(0, 0, 0, 0);
    if (c != nullptr) InsetTextRect(&box, X(), Y(), Width(), Height(), c->Font.Size * kPointsToPixels, false);
    return box;
}

int PdfContentItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const ContentRecord* c = Record();
        if (c == nullptr) return;
        TextOptionRecord text;
        text.Font = &c->Font;
        text.Align = &c->TAlign;
        text.Zoom = kPointsToPixels;
        text.Mode = 1;
        if (TextOptions(&text, pdf) == 1) return;
        QString options;
        for (const QString* part : {&text.FontList, &text.CharList, &text.StyleList, &text.HAlignList}) {
            if (part->isEmpty()) continue;
            if (!options.isEmpty()) options += QLatin1Char(' ');
            options += *part;
        }
        const int flow = lib.CreateTextflow(m_text, options);
        if (flow < 0) return;
        const QRectF box = FlowBox();
        lib.FitTextflow(flow, box.x(), box.y() + box.height(), box.x() + box.width(), box.y(), text.VAlignList);
        lib.DeleteTextflow(flow);
    });
}

}  // namespace folvane
