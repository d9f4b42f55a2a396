#pragma once

// A stacked grey band over a 0..100 scale, the vertical axis titled "Pulse SpO2".

#include "print/print_section.h"
#include "print/report_chart.h"

class CPulseSpO2ChartSection : public CPrintSection {
public:
    CPulseSpO2ChartSection();
    ~CPulseSpO2ChartSection() override;

    CReportChart Chart;
};
