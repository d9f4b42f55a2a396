#pragma once

// The records a report chart is configured with, in design units, and the
// mapping of design units onto an output rectangle.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/gdi/dc.h"

struct ChartTextStyle {
    QString FontName;
    int FontSize = 0;
    int Italic = 0, Underline = 0, Bold = 0, StrikeOut = 0;
    platform::COLORREF TextColor = 0;
    int Unused = 0;
    int Rotation = 0;  // 1: vertical
};

struct ChartFrame {
    platform::CRect Rect;
    platform::COLORREF BackColor = 0xFFFFFF;
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0;
    int CornerWidth = 0, CornerHeight = 0;  // output units, never scaled
};

struct ChartAxis {
    platform::CRect Space;
    int TitleLeft = 0, TitleTop = 0, TitleRight = 0, TitleUnused = 0;
    QString Title;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double Min = 0, Max = 0;  // the value range (area charts)
    platform::COLORREF LineColor = 0;
    int LineWidth = 1;
    int Divisions = 0;
    int FirstMajor = 0;
    int MajorEvery = 1;
    int MinorWidth = 1, MinorLength = 0;
    int MajorWidth = 1, MajorLength = 0;
    QStringList Labels;
    int LabelPlacement = 0;  // 0 between ticks, 1 centred on the tick
    ChartTextStyle LabelStyle;
    ChartTextStyle TitleStyle;
};

struct ChartBand {
    platform::CRect BandRect;
    std::vector<int> BandValues;
    std::vector<platform::COLORREF> BandColors;
    int BandBrushStyle = platform::BS_SOLID, BandLineStyle = platform::PS_SOLID;
    platform::COLORREF BandLineColor = 0;
    int BandLineWidth = 1;
};

ChartTextStyle ArialStyle(int size, int bold = 0, int rotation = 0);
ChartFrame MakeChartFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                          platform::COLORREF backColor, int cornerWidth, int cornerHeight);

// Design units onto an output rectangle, truncating toward zero; a space of
// zero width or height has no mapping.
struct ChartMapping {
    platform::CRect space;
    platform::CRect out;
    double sx = 0, sy = 0;
    bool valid = false;
    ChartMapping(const platform::CRect& space, const platform::CRect& out);
    int X(int x) const { return out.left + static_cast<int>((x - space.left) * sx); }
    int Y(int y) const { return out.top + static_cast<int>((y - space.top) * sy); }
    platform::CRect Map(const platform::CRect& r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
};

// A text style as a point-font description at the factor.
platform::LOGFONT ChartFont(const ChartTextStyle& style, double factor, int escapement = 0);

// One tick of an axis: where it sits, whether it is major, which label it carries (-1 none).
struct AxisTick {
    int position = 0;
    int offset = 0;  // along the axis from its first end, output units
    bool major = false;
    int label = -1;
};
// The ticks of an axis drawn from `from` to `to` (output coordinates along it);
// none when Divisions is 0 or less.
std::vector<AxisTick> AxisTicks(const ChartAxis& axis, int from, int to);

// The band segments in the plot rectangle: horizontal ones across, vertical
// ones up from the bottom. None when the span is 0 or less.
std::vector<platform::CRect> BandSegments(const ChartBand& band, int total, const platform::CRect& plot,
                                          bool horizontal);

// Frame drawing shared by the charts: RoundRect in the frame's pen and brush.
void DrawChartFrame(platform::CDC* dc, const ChartFrame& frame, const platform::CRect& out);
void DrawChartBand(platform::CDC* dc, const ChartBand& band, int total, const platform::CRect& plot,
                   bool horizontal);
// An axis into its mapped rectangle; 0 when its space is empty.
int DrawXAxis(platform::CDC* dc, const ChartAxis& axis, const platform::CRect& out);
// A turned title is kept within the vertical span of `within` (the whole
// chart) when that is not empty.
int DrawYAxis(platform::CDC* dc, const ChartAxis& axis, const platform::CRect& out,
              const platform::CRect& within = platform::CRect());
// Shrinks the point font of a turned title (to two thirds of its size at most)
// and then cuts the title with an ellipsis until it is no longer than `span`
// less a small margin.
void FitTurnedTitle(platform::CDC* dc, platform::LOGFONT* pointFont, QString* title, int span);
