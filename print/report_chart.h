#pragma once

// The configurable bar chart of the report pages: chart, plot and legend
// frames, two axes, bar elements and an optional stacked band, configured in
// design units and drawn into any output rectangle.

#include <memory>

#include "print/chart_element.h"

// The record AddElement takes, in its order.
struct ChartElementDesc {
    platform::CRect Space, Area;
    QString Caption;
    double Value = 0;
    int Thickness = 0, Align = 0;
    platform::CRect LegendSpace, LegendBoxRect, LegendTextRect;
    QString LegendText;
    ChartTextStyle CaptionStyle;
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0, FillColor = 0;
    ChartTextStyle LegendStyle;
};

class CReportChart {
public:
    CReportChart();
    virtual ~CReportChart();
    CReportChart(const CReportChart&) = delete;
    CReportChart& operator=(const CReportChart&) = delete;

    void SetChartFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                       platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void SetPlotFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                      platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void SetLegendFrame(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                        platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void SetXAxis(ChartAxis axis) { XAxis = std::move(axis); }
    void SetYAxis(ChartAxis axis) { YAxis = std::move(axis); }
    void SetBand(platform::CRect rect, const std::vector<int>& values, const std::vector<platform::COLORREF>& colours,
                 int brushStyle, int lineStyle, platform::COLORREF lineColor, int lineWidth);
    void AddElement(ChartElementDesc desc);
    void ClearElements();

    const std::vector<std::unique_ptr<CChartElement>>& GetElements() const { return Elements; }
    const ChartFrame& GetChartFrame() const { return m_ChartFrame; }
    const ChartFrame& GetPlotFrame() const { return m_PlotFrame; }
    const ChartAxis& GetXAxis() const { return XAxis; }
    const ChartAxis& GetYAxis() const { return YAxis; }
    const ChartBand& GetBand() const { return Band; }

    // 1 when drawn; 0 (nothing drawn) for a chart rectangle of zero size.
    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, bool showCaptions, bool showLegend,
             bool bandMode, bool vertical);

private:
    std::vector<std::unique_ptr<CChartElement>> Elements;
    ChartFrame m_ChartFrame, m_PlotFrame, m_LegendFrame;
    ChartAxis XAxis, YAxis;
    ChartBand Band;
};
