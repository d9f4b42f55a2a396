#include "Folvane/src/fig_pie.h"

#include <cmath>

namespace folvane {

std::vector<PieSlice> LabelledPieSlices(const QRectF& rect, double startDegree, double total,
                                        const std::vector<double>& values, const std::vector<QString>& comments) {
    std::vector<PieSlice> slices;
    const double r = (rect.width() + rect.height()) * 0.125;
    double a = startDegree;
    for (size_t i = 0; i < values.size(); ++i) {
        PieSlice slice;
        slice.Start = a;
        slice.Sweep = total != 0.0 ? values[i] * 360.0 / total : 0.0;
        if (!std::isfinite(slice.Sweep)) slice.Sweep = 0.0;
        const double mid = (slice.Sweep * 0.5 + a) * 3.14159265 * 0.005555555555555556;
        slice.LabelPoint = QPointF(rect.x() + rect.width() * 0.5 + std::cos(mid) * r,
                                   rect.y() + rect.height() * 0.5 + std::sin(mid) * r);
        if (i < comments.size()) slice.Label = comments[i];
        slices.push_back(slice);
        a += slice.Sweep;
    }
    return slices;
}

}  // namespace folvane
