#include "print/spo2_band_chart_section.h"

using namespace platform;

SpO2BandChartSection::SpO2BandChartSection() {
    Chart.SetChartFrame(CRect(0, 0, 400, 160), PS_SOLID, 1, 0xBDBDBD, 0xFFFFFF, 20, 20);
    Chart.SetPlotFrame(CRect(60, 20, 350, 120), PS_DASH, 1, 0xFFFFFF, 0xFFFFFF, 0, 0);
    ChartAxis x;
    x.Space = CRect(60, 120, 350, 160);
    x.TitleLeft = 60, x.TitleTop = 140, x.TitleRight = 350, x.TitleUnused = 160;
    x.Title = QStringLiteral("%SpO2");
    x.x1 = 60, x.y1 = 120, x.x2 = 380, x.y2 = 120;
    x.Divisions = 10, x.FirstMajor = 0, x.MajorEvery = 1;
    x.MinorWidth = 1, x.MinorLength = 3, x.MajorWidth = 1, x.MajorLength = 4;
    x.Labels << QString();
    for (int v = 95; v >= 50; v -= 5) x.Labels << QStringLiteral("%1%").arg(v);
    x.LabelPlacement = 1;
    x.LabelStyle = x.TitleStyle = ArialStyle(90);
    Chart.SetXAxis(x);
    ChartAxis y;
    y.Space = CRect(0, 20, 60, 120);
    y.TitleLeft = 10, y.TitleTop = 20, y.TitleRight = 20, y.TitleUnused = 120;
    y.Title = SleepShareTitle();
    y.x1 = 60, y.y1 = 120, y.x2 = 60, y.y2 = 20;
    y.Divisions = 2, y.FirstMajor = 0, y.MajorEvery = 1;
    y.MinorWidth = 1, y.MinorLength = 3, y.MajorWidth = 1, y.MajorLength = 4;
    y.Labels = {QStringLiteral("0%"), QStringLiteral("50%"), QStringLiteral("100%")};
    y.LabelPlacement = 1;
    y.LabelStyle = ArialStyle(90);
    y.TitleStyle = ArialStyle(120, 0, 1);
    Chart.SetYAxis(y);
}

SpO2BandChartSection::~SpO2BandChartSection() = default;

void SpO2BandChartSection::SetShares(const double* shares) {
    Chart.ClearElements();
    for (int i = 0; i < 10; ++i) {
        const double v = shares ? shares[i] : 0.0;
        ChartElementDesc e;
        e.Space = CRect(60, 20, 350, 120);
        e.Area = CRect(60 + 32 * i, 20, 92 + 32 * i, 120);
        e.Caption = QString::asprintf("%.1f", v * 100) + QStringLiteral("%");
        e.Thickness = static_cast<int>(v * 100);
        // Bars fill most of their slot, centred, rising from its bottom.
        e.Value = 0.8;
        e.Align = 1;
        e.CaptionStyle = e.LegendStyle = ArialStyle(80);
        e.LineColor = 0xBDBDBD;
        e.FillColor = 0x9775FE;
        Chart.AddElement(e);
    }
}

int SpO2BandChartSection::Draw(CDC* dc, CRect rect, const double* shares, int) {
    SetShares(shares);
    Chart.Draw(dc, rect.left, rect.top, rect.right, rect.bottom, true, false, false, false);
    return 1;
}
