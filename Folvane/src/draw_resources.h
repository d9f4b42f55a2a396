#pragma once

// What every draw item shares: record coordinates mapped to device pixels,
// and drawing resources made from property records. Resources are made per
// call and owned by the caller; null means "nothing to draw with", and the
// item then leaves that part out.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

#include "Folvane/src/draw_item.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

// The conversion object's linear map a + (b - a)(e - c)/(d - c), 0 when c = d.
double MapLinear(double a, double b, double c, double d, double e);
// Text as the drawing and PDF layers take it (through the conversion object).
QString WideText(const QString& text);

// Point lists: kind 0 by the LT dependence values, 1 and 2 by the offset
// ones; kind 2 relative to the mapped origin. Answers 0.
int MapPoints(std::vector<QPointF>* out, const PointList& points, const FigureCommon& base, int kind,
              const DrawItem& item);
// A record rectangle: position by the LT values, size by the Size values. Answers 0.
int MapRect(QRectF* out, double x, double y, double width, double height, const FigureCommon& base,
            const DrawItem& item);
// Smallest rectangle holding the points; answers 1.
int BoundingRect(QRectF* out, const std::vector<QPointF>& points);

// A gradient's geometry in device pixels: the two points of a gradient given
// by points, the rectangle of one given by an angle.
struct GradientGeom {
    QRectF Rect;
    QPointF Begin, End;
};
int GradientGeometry(GradientGeom* out, const GradientLine& gradient, double dx, double dy, const DrawItem& item);

// Brush by Type: 0 solid, 1 hatch, 3 linear gradient; other Types give null.
std::unique_ptr<gdiplus::Brush> CreateBrush(const BrushRecord& record, const DrawItem& item,
                                            const GradientGeom* geometry = nullptr);
// Null when Type lies outside 0..2 or the pen's brush gives nothing. The
// width is multiplied by the view's scale value in modes 2 to 5.
std::unique_ptr<gdiplus::Pen> CreatePen(const PenRecord& record, const DrawItem& item);
// The size is multiplied by the device-scale ratio in modes 4 and 5 when that is at least 1.
std::unique_ptr<gdiplus::Font> CreateFont(const FontRecord& record, const DrawItem& item);
// The string format of a text format record, and a rotation matrix when it asks for rotation.
bool CreateStringFormat(const TextFormat& record, std::unique_ptr<gdiplus::StringFormat>* format,
                        std::unique_ptr<gdiplus::Matrix>* rotation);

// The paths of a complex figure, each with the ActType of the action that
// opened it; paths are finished by a sub-figure whose GroupFlag is 1.
struct TaggedPath {
    gdiplus::Path Path;
    int ActType = 0;
};
int BuildComplexPaths(std::vector<TaggedPath>* out, const ComplexData& data, const DrawItem& item);
// Those paths folded into regions by ActType (1 union, 2 intersect, 3 exclude, 4 complement, 5 xor).
int BuildComplexRegions(std::vector<gdiplus::Region>* out, const ComplexData& data, const DrawItem& item);
// The region of one complex figure of a union figure.
int BuildFigureRegion(gdiplus::Region* region, const ComplexData& data, const DrawItem& item);
// The union figure's region (a null region starts empty).
int CombineUnionRegion(gdiplus::Region* region, const UnionData& data, const DrawItem& item);

// Replaces the held image by the file's; a path beginning with "." lies under
// the base folder. An empty path leaves no image.
int LoadImageFile(std::unique_ptr<gdiplus::Image>* holder, const QString& path);

}  // namespace folvane
