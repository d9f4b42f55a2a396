#pragma once

// The share of the recording in each of five body positions as columns, the
// percentage above each.

#include "print/print_section.h"
#include "print/report_chart.h"

class CPostureChartSection : public CPrintSection {
public:
    CPostureChartSection();
    ~CPostureChartSection() override;

    // Always reads five fractions (0..1), in the order of the axis labels.
    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, const double* fractions, int count);
    // The chart's elements for the fractions, without drawing.
    void SetFractions(const double* fractions);

    CReportChart Chart;
    const int PositionCount = 5;
};
