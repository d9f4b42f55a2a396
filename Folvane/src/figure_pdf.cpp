#include "Folvane/src/figure_pdf.h"

#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

const std::vector<QPointF>& OnceOrPerOffset(const std::vector<QPointF>& offsets) {
    static const std::vector<QPointF> once{QPointF()};
    return offsets.empty() ? once : offsets;
}

void FillOrShade(pdf::PdfLib& lib, const FillOptionRecord& fill) {
    if (fill.Shading < 0) {
        lib.Fill();
    } else {
        lib.Clip();
        lib.ShFill(fill.Shading);
    }
}

void StrokeSegments(pdf::PdfLib& lib, const std::vector<QPointF>& points) {
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        lib.MoveTo(points[i].x(), points[i].y());
        lib.LineTo(points[i + 1].x(), points[i + 1].y());
    }
    lib.Stroke();
}

std::vector<QPointF> SmoothedPoints(const std::vector<QPointF>& points, bool closed, double step) {
    std::vector<QPointF> out = points;
    if (SmoothPoints(&out, closed, step) == 0) out.clear();
    return out;
}

}  // namespace folvane
