#pragma once

// The area chart: a series of value pairs drawn as a filled area under the
// curve, with the frames, axes and band of the report chart.

#include <QPoint>

#include "print/report_chart_records.h"
#include "print/two_double_record.h"

struct AreaStyle {
    int BrushStyle = platform::BS_SOLID, LineStyle = platform::PS_SOLID;
    platform::COLORREF LineColor = 0;
    int LineWidth = 1;
    platform::COLORREF BrushColor = 0;
};

class CChartObject {
public:
    CChartObject();
    virtual ~CChartObject();

    void SetChartFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                       platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void SetPlotFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                      platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void SetXAxis(ChartAxis axis) { XAxis = std::move(axis); }
    void SetYAxis(ChartAxis axis) { YAxis = std::move(axis); }
    void SetBand(platform::CRect rect, const std::vector<int>& values, const std::vector<platform::COLORREF>& colours,
                 int brushStyle, int lineStyle, platform::COLORREF lineColor, int lineWidth);
    void SetSeries(const std::vector<TwoDoubleRecord>& series, int lineStyle, int lineWidth,
                   platform::COLORREF lineColor, int brushStyle, platform::COLORREF brushColor);

    const std::vector<TwoDoubleRecord>& GetSeries() const { return Series; }
    const ChartAxis& GetXAxis() const { return XAxis; }
    const ChartAxis& GetYAxis() const { return YAxis; }

    // The closed polygon in the plot rectangle; empty without points or when
    // an axis range is empty (Max = Min).
    std::vector<QPoint> AreaPolygon(const platform::CRect& plot, bool vertical) const;

    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, bool bandMode, bool vertical);

private:
    ChartFrame m_ChartFrame, m_PlotFrame;
    ChartAxis XAxis, YAxis;
    ChartBand Band;
    std::vector<TwoDoubleRecord> Series;
    AreaStyle m_AreaStyle;
};
