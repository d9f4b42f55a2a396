#pragma once

// Pie charts: the sectors of a list of values and their label points. Angles
// are the drawing library's: degrees, clockwise on the page from the positive
// x axis.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace folvane {

// One sector of a pie chart with the point its label is centred on.
struct PieSlice {
    double Start = 0.0;
    double Sweep = 0.0;
    QPointF LabelPoint;
    QString Label;
};

// The sectors of a pie chart: value v sweeps v x 360 / total from where the
// last one ended; labels sit halfway between the centre and the rim (on the
// circle of radius (w + h) / 8). Comments pair with values by index; a
// missing one is an empty label. A total of 0 gives sweeps of 0.
std::vector<PieSlice> LabelledPieSlices(const QRectF& rect, double startDegree, double total,
                                        const std::vector<double>& values, const std::vector<QString>& comments);

}  // namespace folvane
