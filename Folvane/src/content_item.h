#pragma once

// A control's content text from its Content record: on screen a string laid
// out in the control rectangle, or, when the text format asks for rotation, a
// filled text outline turned about the rectangle's centre; on PDF a text flow
// fitted into the rectangle inset by a ninth of the font size on each side.

#include <QRectF>
#include <QString>

#include "Folvane/src/draw_item.h"

namespace folvane {

// Points to pixels: path text and PDF text use the font size times this.
constexpr double kPointsToPixels = 1.3333333333333333;

class GdiContentItem : public RecordItem<ContentRecord> {
public:
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    const QString& CachedText() const { return m_text; }

    // The layout box of rotated text: the rectangle's sides exchanged, centred on the origin.
    static QRectF RotatedLayout(int x, int y, int width, int height);
    // The em size of rotated text: the device-scale ratio (never below 1) times the size in pixels.
    double RotatedEmSize() const;

protected:
    QString m_text;
};

class PdfContentItem : public GdiContentItem {
public:
    ~PdfContentItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;
    // The box the flow is fitted into (all 0 when the inset leaves nothing).
    QRectF FlowBox() const;
};

}  // namespace folvane
