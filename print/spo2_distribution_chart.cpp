#include "print/spo2_distribution_chart.h"

using namespace platform;

void UseReportSpO2Axes(ChartAxis* x, ChartAxis* y) {
    x->LineColor = y->LineColor = 0;
    x->LineWidth = y->LineWidth = 2;
    x->MajorWidth = 2, x->MajorLength = 4;
    y->MajorWidth = 3, y->MajorLength = 3;
}

CSpO2DistributionChart::CSpO2DistributionChart() {
    // The cumulative chart's frames, ranges and labels, with heavier axes.
    ChartAxis x = m_section.Chart.GetXAxis(), y = m_section.Chart.GetYAxis();
    UseReportSpO2Axes(&x, &y);
    m_section.Chart.SetXAxis(x);
    m_section.Chart.SetYAxis(y);
}

CSpO2DistributionChart::~CSpO2DistributionChart() = default;

int CSpO2DistributionChart::Draw(CDC* dc, int left, int top, int right, int bottom, const double* values, int count) {
    m_section.Draw(dc, CRect(left, top, right, bottom), values, count);
    return 1;
}
