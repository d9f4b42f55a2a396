#pragma once

// The TX41 report's SpO2 distribution chart: the share of the analysed time
// at or below each SpO2 value from 100 % down, as a filled curve. Built on the
// stack for one drawing.

#include "print/spo2_cumulative_chart_section.h"

// The heavier black axes both SpO2 charts of the TX41 page draw.
void UseReportSpO2Axes(ChartAxis* x, ChartAxis* y);

class CSpO2DistributionChart {
public:
    CSpO2DistributionChart();
    virtual ~CSpO2DistributionChart();

    // values[0] is 100.0; values[i] the percentage at or below 100 - i.
    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, const double* values, int count);

    const CChartObject& Chart() const { return m_section.Chart; }

private:
    SpO2CumulativeChartSection m_section;
};
