#pragma once

// What the PDF twins of the draw items share: option lists made from pen,
// brush, font and text-format records, the stroke and fill state they set on
// the page, the two default fonts, and a few geometric helpers (colour
// components, angles, gradient axes, text anchors, smoothed curves, text
// insets, arc end points). Numbers in option lists are written with "%f".

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/pdf_context.h"

namespace folvane {

struct StrokeOptionRecord {
    const PenRecord* Pen = nullptr;
    QString Stroke;   // graphics options
    QString Opacity;  // extended graphics state options
};

struct FillOptionRecord {
    const BrushRecord* Brush = nullptr;
    QString Fill;
    QString Opacity;
    int Gradient = 0;   // 1 for a gradient brush
    int Shading = -1;   // set by SetFillState for a gradient
    QPointF Placement;  // the offset copy being filled: its gradient moves with it
};

struct TextOptionRecord {
    const FontRecord* Font = nullptr;
    const TextFormat* Align = nullptr;
    double Zoom = 1.0;
    int Mode = 0;  // 0 single line, 1 text flow, 2 table cell
    QString FontList, CharList, StyleList, RotateList, HAlignList, VAlignList;
    QString Table[6];
};

// The default fonts, once per document, into the context; answers 0.
int LoadPdfDefaultFonts(PdfContext* pdf);

int ArgbToRgba(double* red, double* green, double* blue, double* opacity, std::uint32_t argb);
double NormalizeAngle(double degrees);
QString LineCapOption(int cap);
QString LineJoinOption(int join);
QString DashArrayOption(int dashStyle, double width);
QString LineWidthOption(double width);

// 0 filled; 1 the pen (or brush, or font) draws nothing.
int StrokeOptions(StrokeOptionRecord* record);
int FillOptions(FillOptionRecord* record);
int TextOptions(TextOptionRecord* record, const PdfContext* pdf);

// Quadrant of a text rotation: 0 east, 1 north, 2 west, 3 south. Answers 1.
int TextOrientation(int* quadrant, double degrees);
int GradientAxis(QPointF* start, QPointF* end, const QRectF& rect, double degrees);
// The text box corner for an anchor, by alignment and rotation. Answers 0.
int TextAnchor(QPointF* out, double anchorX, double anchorY, const TextFormat& align, double textWidth,
               double textHeight, double margin);
// The points smoothed by a B-spline; the caller's list is replaced. 1, or 0 on failure.
int SmoothPoints(std::vector<QPointF>* points, bool closed, double step = 0.02);
// Insets the rectangle by the font size / 9 on the two sides across the text direction.
int InsetTextRect(QRectF* out, double x, double y, double width, double height, double fontSize, bool vertical);

// An arc of a rectangle, its end points, radii and centre, and the direction option.
struct ArcRecord {
    double X = 0, Y = 0, Width = 0, Height = 0, StartAngle = 0, SweepAngle = 0;
    QPointF Start, End, Centre;
    double RadiusX = 0, RadiusY = 0;
    QString Options;
};
int ArcPathOptions(ArcRecord* arc);

// The page's stroke and fill state for a pen or brush: 0, or 1 when there is
// nothing to draw. A gradient brush over `rect` also makes its shading.
int SetStrokeState(const PenRecord& pen, PdfContext* pdf);
int SetFillState(FillOptionRecord* record, const QRectF& rect, const DrawItem& item, PdfContext* pdf);

}  // namespace folvane
