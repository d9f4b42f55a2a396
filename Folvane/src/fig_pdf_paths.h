#pragma once

// The PDF path builder of complex figures: the action list turned into PDF
// path objects, one per group of members (a member whose GroupFlag is 1 ends
// its path), each tagged with the ActType of the action that opened it. The
// caller clips or fills with each path and deletes them.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane {

struct PdfPathEntry {
    int Path = -1;  // the PDF path handle; -1 while no point was added
    int ActType = 0;
};

// What the builder needs of the item and the PDF library: member geometry
// in device pixels, arc end points, smoothed curves and the add-path-point call.
class PdfPathTarget {
public:
    struct Arc {
        QPointF Start, End, Centre;
        double RadiusX = 0.0, RadiusY = 0.0;
        QString Direction;  // "clockwise=true" or "clockwise=false"
    };
    virtual ~PdfPathTarget() = default;
    virtual QRectF MapRect(const RectF& rect, const FigureCommon& base) = 0;
    virtual std::vector<QPointF> MapPoints(const PointList& points, const FigureCommon& base) = 0;
    virtual Arc ArcOf(const QRectF& rect, double start, double sweep) = 0;
    virtual std::vector<QPointF> Smooth(const std::vector<QPointF>& points, bool closed) = 0;
    virtual int AddPathPoint(int path, double x, double y, const QString& type, const QString& options) = 0;
};

// Appends to *out and never removes from it; a path still open when the
// action list ends is dropped (its handle is the caller's to delete, and it is
// given back through *dropped when that is not null). PDF library errors pass
// through as they are raised. Answers 0.
int BuildPdfPaths(std::vector<PdfPathEntry>* out, const ComplexData& data, PdfPathTarget& target,
                  std::vector<int>* dropped = nullptr);

}  // namespace folvane
