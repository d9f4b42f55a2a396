// The SpO2 statistics block: the statistics table on the left, the
// cumulative curve and the ten 5 % bands on the right.

#include "print/print_section.h"
#include "print/spo2_band_chart_section.h"
#include "print/spo2_cumulative_chart_section.h"
#include "print/tx46_print_view.h"

using namespace platform;

QString Tx46TimeSpan(int64_t milliseconds) {
    const int64_t s = std::max<int64_t>(0, milliseconds / 1000);
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                             static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
}

QStringList Tx46SpO2TableTexts(const SpO2Result& r) {
    const QString none = QStringLiteral("--");
    auto n = [](int32_t v) { return QString::number(v); };
    return {QString::asprintf("%.2f", static_cast<double>(r.fODI)),
            n(r.nDesatCount),
            n(r.nBaselineSpO2),
            n(r.nMeanSpO2),
            n(r.nDesatBelow90),
            n(r.nDesatBelow80),
            n(r.nMaxDesatParam),
            n(r.nMeanDesatSec),  // a length in seconds: a value, not a time of night
            n(r.nMaxDesatMs / 1000),
            n(r.nMeanDesatNadir),
            none,
            Tx46TimeSpan(r.nDesatTotalMs),
            r.strLowestSpO2Time,
            none,
            none,
            Tx46TimeSpan(r.nMsBelow90),
            Tx46TimeSpan(r.nMsBelow80),
            r.strMaxParamTime,
            none,
            r.strMaxDesatTime,
            none,
            Tx46TimeSpan(r.nS0TotalMs)};
}

void CTX46PrintView::DrawSpO2StatisticsBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int L = block.left, T = block.top, Rt = block.right, B = block.bottom;
    const int Wb = Rt - L;
    const int G = m_nG;
    DrawCaptionBox(dc, block, ReportText("IDS_STRING61729", "Report"));
    const int xL = L + Wb / 10;
    const int xR = xL + 4 * Wb / 10 - Wb / 60;
    m_SpO2Table.DrawSpO2Table(dc, xL, T + G, xR, B, Tx46SpO2TableTexts(m_Report.SpO2));
    const CRect cumulative(xR + Wb / 60, T + G, Rt - Wb / 10, (T + G) + (B - T - G) / 2);
    const CRect band(xR + Wb / 60, cumulative.bottom, xR + Wb / 60 + 4 * Wb / 10, B);
    m_rcSpO2Band = band;
    m_rcSpO2Cumulative = cumulative;
    DrawCumulativeSpO2Chart(dc, cumulative);
    DrawSpO2BandChart(dc, band);
}

int CTX46PrintView::DrawCumulativeSpO2Chart(CDC* dc, CRect chart) {
    double values[50];
    values[0] = 100.0;
    for (int i = 1; i < 50; ++i) values[i] = 100.0 * GetSpO2HistogramFraction(0, 100 - i);
    SpO2CumulativeChartSection section;
    section.Draw(dc, chart, values, 50);
    return 1;
}

int CTX46PrintView::DrawSpO2BandChart(CDC* dc, CRect chart) {
    double values[10];
    for (int i = 0; i < 10; ++i) values[i] = GetSpO2HistogramFraction(5 * (19 - i), 5 * (20 - i));
    SpO2BandChartSection section;
    section.Draw(dc, chart, values, 10);
    return 1;
}
