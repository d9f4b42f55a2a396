#pragma once

// The TX41 report's SpO2 band chart: the share of the analysed time in each
// 5 % SpO2 band from 95-100 % down to 50-55 %. Built on the stack for one
// drawing.

#include "print/spo2_band_chart_section.h"

class CSpO2BandChart {
public:
    CSpO2BandChart();
    virtual ~CSpO2BandChart();

    // Ten shares (0..1), highest band first.
    int Draw(platform::CDC* dc, int left, int top, int right, int bottom, const double* shares, int count);

    const CReportChart& Chart() const { return m_section.Chart; }

private:
    SpO2BandChartSection m_section;
};
