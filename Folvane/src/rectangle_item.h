#pragma once

// A rectangle filled with its brush, covered by an optional image and framed
// with its pen, once or once per offset. The screen stretches the image to
// the rectangle; PDF fits it whole, centred, keeping its proportions.

#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

#include "Folvane/src/draw_item.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

class GdiRectangleItem : public FigureItem<RectFigure> {
public:
    ~GdiRectangleItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    QRectF GetRectF() const override { return m_rect; }
    const std::vector<QPointF>& Offsets() const { return m_offsets; }
    bool HasImage() const { return m_image != nullptr && !m_image->IsNull(); }

protected:
    std::vector<QPointF> m_offsets;
    QRectF m_rect;
    std::unique_ptr<gdiplus::Image> m_image;
};

class PdfRectangleItem : public GdiRectangleItem {
public:
    ~PdfRectangleItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

// The image-fit options of a PDF rectangle of that size.
QString ImageFitOptions(double width, double height);

}  // namespace folvane
