#include "print/spo2_band_chart.h"

#include "print/spo2_distribution_chart.h"

using namespace platform;

CSpO2BandChart::CSpO2BandChart() {
    // The band section's frames, bars and labels, with heavier axes and the
    // legend frame of the report page.
    m_section.Chart.SetLegendFrame(CRect(290, 20, 390, 100), PS_DOT, 1, RGB(0, 0, 100), 0xFFFFFF, 15, 15);
    ChartAxis x = m_section.Chart.GetXAxis(), y = m_section.Chart.GetYAxis();
    UseReportSpO2Axes(&x, &y);
    m_section.Chart.SetXAxis(x);
    m_section.Chart.SetYAxis(y);
}

CSpO2BandChart::~CSpO2BandChart() = default;

int CSpO2BandChart::Draw(CDC* dc, int left, int top, int right, int bottom, const double* shares, int count) {
    m_section.Draw(dc, CRect(left, top, right, bottom), shares, count);
    return 1;
}
