#pragma once

// A chain of cubic Bezier segments in the figure's pen, once or once per
// offset. PDF writes four points with the page's own curve operator and
// longer chains (4 + 3k points) as a path object; other counts write nothing.

#include <QPointF>

#include <vector>

#include "Folvane/src/draw_item.h"

namespace folvane {

class GdiBezierItem : public FigureItem<LineFigure> {
public:
    ~GdiBezierItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;

    const std::vector<QPointF>& Points() const { return m_points; }
    const std::vector<QPointF>& Offsets() const { return m_offsets; }

protected:
    std::vector<QPointF> m_points;
    std::vector<QPointF> m_offsets;
};

class PdfBezierItem : public GdiBezierItem {
public:
    ~PdfBezierItem() override;
    int PreparePdf() override { return Prepare(); }
    int DrawPdf(PdfContext* pdf) override;
};

// The points and offsets of a line or bezier figure: PtList in the absolute
// form, OffSetList relative to the mapped origin.
void MapLineFigure(const LineFigure& figure, const DrawItem& item, std::vector<QPointF>* points,
                   std::vector<QPointF>* offsets);

// Copies of the points once, or once moved by each offset.
std::vector<std::vector<QPointF>> MovedCopies(const std::vector<QPointF>& points, const std::vector<QPointF>& offsets);

}  // namespace folvane
