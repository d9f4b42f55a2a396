#include "Folvane/src/figure_text.h"

#include <algorithm>

#include "Folvane/src/content_item.h"
#include "Folvane/src/draw_resources.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/pdf_options.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

size_t FigureLabels::Count() const {
    if (Points == nullptr || Texts == nullptr) return 0;
    return std::min(Points->size(), Texts->size());
}

void DrawGdiLabels(gdiplus::Graphics* g, const DrawItem& item, const FigureLabels& labels, double emScale) {
    if (g == nullptr || labels.Font == nullptr || labels.Align == nullptr) return;
    const size_t n = labels.Count();
    if (n == 0) return;
    const auto brush = CreateBrush(labels.Font->PenBrush, item);
    const auto font = CreateFont(*labels.Font, item);
    std::unique_ptr<gdiplus::StringFormat> format;
    std::unique_ptr<gdiplus::Matrix> rotation;
    // Without a brush, a font or a format there is nothing to write with.
    if (!CreateStringFormat(*labels.Align, &format, &rotation) || !format || !brush || !font) return;
    for (size_t i = 0; i < n; ++i) {
        const QPointF at = (*labels.Points)[i];
        const QString text = WideText((*labels.Texts)[i]);
        if (rotation) {
            gdiplus::Matrix turn = *rotation;
            turn.Translate(at.x(), at.y(), gdiplus::OrderAppend);
            gdiplus::Path path(gdiplus::FillAlternate);
            g->Keep(path.AddString(text, WideText(labels.Font->FtName), labels.Font->Style,
                                   emScale * labels.Font->Size * kPointsToPixels, QRectF(0, 0, 0, 0), *format));
            path.Transform(turn);
            g->FillPath(*brush, path);
        } else {
            g->DrawString(text, *font, QRectF(at, QSizeF(0, 0)), *format, *brush);
        }
    }
}

void WritePdfLabels(pdf::PdfLib& lib, PdfContext* pdf, const FigureLabels& labels, bool padHeight) {
    if (labels.Font == nullptr || labels.Align == nullptr) return;
    TextOptionRecord text;
    text.Font = labels.Font;
    text.Align = labels.Align;
    text.Zoom = kPointsToPixels;
    text.Mode = 0;
    if (TextOptions(&text, pdf) == 1) return;
    if (lib.LoadFont(WideText(labels.Font->FtName), QStringLiteral("unicode"), QString()) < 0) return;
    const double size = labels.Font->Size * kPointsToPixels;
    const double margin = size * kPointsToPixels * 0.08333333333333333;
    QString options;
    for (const QString* part : {&text.FontList, &text.CharList, &text.StyleList, &text.RotateList}) {
        if (part->isEmpty()) continue;
        if (!options.isEmpty()) options += QLatin1Char(' ');
        options += *part;
    }
    const size_t n = labels.Count();
    for (size_t i = 0; i < n; ++i) {
        const QString t = WideText((*labels.Texts)[i]);
        const double width = lib.InfoTextLine(t, QStringLiteral("textwidth"), options);
        const double height = lib.InfoTextLine(t, QStringLiteral("textheight"), options) + (padHeight ? 2 * margin : 0.0);
        QPointF at;
        TextAnchor(&at, (*labels.Points)[i].x(), (*labels.Points)[i].y(), *labels.Align, width, height, margin);
        lib.FitTextLine(t, at.x(), at.y(), options);
    }
}

}  // namespace folvane
