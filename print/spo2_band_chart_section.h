#pragma once

// How the recording's time splits over ten SpO2 bands of 5 points, from
// 95-100 % down to 50-55 %, each share written above its bar.

#include "print/print_section.h"
#include "print/report_chart.h"

class SpO2BandChartSection : public CPrintSection {
public:
    SpO2BandChartSection();
    ~SpO2BandChartSection() override;

    // The ten bars for the shares (0..1, highest band first), without drawing.
    void SetShares(const double* shares);
    // Always draws the first ten values.
    int Draw(platform::CDC* dc, platform::CRect rect, const double* shares, int count);

    CReportChart Chart;
};
