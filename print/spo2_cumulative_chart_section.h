#pragma once

// The share of the recording time with SpO2 at or below each level from 100 %
// down to 51 %, as a filled curve.

#include "print/chart_object.h"
#include "print/print_section.h"

class SpO2CumulativeChartSection : public CPrintSection {
public:
    SpO2CumulativeChartSection();
    ~SpO2CumulativeChartSection() override;

    // Value 0 is 100.0; value i the share at or below 100 - i percent.
    void SetValues(const double* values, int count);
    int Draw(platform::CDC* dc, platform::CRect rect, const double* values, int count);

    CChartObject Chart;
};
