#pragma once

// What the PDF twins of the figure items share.

#include <QPointF>

#include <vector>

namespace pdf {
class PdfLib;
}

namespace folvane {

struct FillOptionRecord;

// B-spline steps: closed curves and complex-figure members, open curves.
constexpr double kSmoothStepClosed = 0.02;
constexpr double kSmoothStepOpen = 0.05;

// The offsets, or one null offset when there are none ("once or per offset").
const std::vector<QPointF>& OnceOrPerOffset(const std::vector<QPointF>& offsets);

// Fills the current shape, or clips to it and paints the fill's shading.
void FillOrShade(pdf::PdfLib& lib, const FillOptionRecord& fill);

// A polyline as separate segments (each its own move and line, so no joins),
// stroked once; fewer than two points write nothing.
void StrokeSegments(pdf::PdfLib& lib, const std::vector<QPointF>& points);

// Arcs over more than half a turn take the long way round: the PDF layer's
// elliptical arc needs to be told (it knows only the end points).
inline const char* LargeArcOption(double sweep) { return sweep > 180.0 || sweep < -180.0 ? " largearc=true" : ""; }

// The B-spline smoothing of the points; empty when it failed.
std::vector<QPointF> SmoothedPoints(const std::vector<QPointF>& points, bool closed, double step);

}  // namespace folvane
