#pragma once

// Percentage shares as a pie on a rounded panel, with an optional legend
// panel; slices follow one another counter-clockwise.

#include <memory>

#include "print/pie_chart.h"

struct PieSliceDesc {
    platform::CRect Space;
    QString Label;
    float Sweep = 0;
    platform::CRect LegendSpace;
    QString LegendText;
    platform::CRect LegendBoxRect;
    ChartTextStyle Style;
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0, FillColor = 0;
    int Unused = 0;
    QString UnusedText;
};

struct PieLegendPanel {
    platform::CRect Rect;
    int CornerWidth = 0, CornerHeight = 0;
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0, BackColor = 0xFFFFFF;
};

class CPiePanelChart {
public:
    CPiePanelChart();
    virtual ~CPiePanelChart();
    CPiePanelChart(const CPiePanelChart&) = delete;
    CPiePanelChart& operator=(const CPiePanelChart&) = delete;

    void SetSpace(platform::CRect space) { Space = space; }
    void SetStartOffset(double offset) { StartOffset = offset; }
    void SetBackColor(platform::COLORREF c) { BackColor = c; }
    void SetLineStyle(int s) { LineStyle = s; }
    void SetLineWidth(int w) { LineWidth = w; }
    void SetLineColor(platform::COLORREF c) { LineColor = c; }
    void SetCorner(int w, int h) { CornerWidth = w; CornerHeight = h; }
    void SetLegendPanel(platform::CRect rect, int lineStyle, int lineWidth, platform::COLORREF lineColor,
                        platform::COLORREF backColor, int cornerWidth, int cornerHeight);
    void AddSlice(PieSliceDesc desc);
    void ClearSlices();
    const std::vector<std::unique_ptr<CPieChart>>& GetSlices() const { return Slices; }

    // Slices under 3 % of the circle get no label.
    static bool LabelShown(float sweep) { return sweep >= 0.03f; }

    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, int unused, bool showLegend,
             bool showLegendPanel);

private:
    platform::CRect Space{0, 0, 10, 10};
    double StartOffset = 0;
    std::vector<std::unique_ptr<CPieChart>> Slices;
    platform::COLORREF BackColor = platform::RGB(255, 255, 255);
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0;
    int CornerWidth = 10, CornerHeight = 0;
    PieLegendPanel LegendPanel;
};
