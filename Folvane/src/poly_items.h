#pragma once

// Lines and polygons, each once or once per offset: an open chain stroked
// with the pen; a closed chain filled under its fill mode and outlined. In
// PDF a line is written as separate segments (no joins) and a polygon of two
// points or fewer writes nothing.

#include <QPointF>
#include <QRectF>

#include <vector>

#include "Folvane/src/bezier_item.h"

namespace folvane {

// The line shares the bezier item's points and offsets.
class GdiPolylineItem : public GdiBezierItem {
public:
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
};

class PdfPolylineItem : public GdiPolylineItem {
public:
    ~PdfPolylineItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

class GdiPolygonItem : public FigureItem<PolyFigure> {
public:
    ~GdiPolygonItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    QRectF GetRectF() const override;
    const std::vector<QPointF>& Points() const { return m_points; }
    const std::vector<QPointF>& Offsets() const { return m_offsets; }

protected:
    std::vector<QPointF> m_points;
    std::vector<QPointF> m_offsets;
};

class PdfPolygonItem : public GdiPolygonItem {
public:
    ~PdfPolygonItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
