#include "print/spo2_cumulative_chart_section.h"

using namespace platform;

SpO2CumulativeChartSection::SpO2CumulativeChartSection() {
    Chart.SetChartFrame(CRect(0, 0, 400, 160), PS_SOLID, 1, 0xBDBDBD, 0xFFFFFF, 20, 20);
    Chart.SetPlotFrame(CRect(60, 20, 350, 120), PS_DASH, 1, 0xFFFFFF, 0xFFFFFF, 0, 0);
    ChartAxis x;
    x.Space = CRect(60, 120, 350, 160);
    x.TitleLeft = 60, x.TitleTop = 140, x.TitleRight = 350, x.TitleUnused = 160;
    x.Title = QStringLiteral("%SpO2 <=");
    x.x1 = 60, x.y1 = 120, x.x2 = 380, x.y2 = 120;
    x.Min = 100.0, x.Max = 40.0;
    x.Divisions = 6, x.FirstMajor = 0, x.MajorEvery = 1;
    x.MinorWidth = 1, x.MinorLength = 3, x.MajorWidth = 1, x.MajorLength = 4;
    x.Labels = {QStringLiteral("100%"), QStringLiteral("90%"), QStringLiteral("80%"), QStringLiteral("70%"),
                QStringLiteral("60%"), QStringLiteral("50%"), QStringLiteral("0%")};
    x.LabelPlacement = 1;
    x.LabelStyle = x.TitleStyle = ArialStyle(90);
    Chart.SetXAxis(x);
    ChartAxis y;
    y.Space = CRect(0, 20, 60, 120);
    y.TitleLeft = 10, y.TitleTop = 20, y.TitleRight = 30, y.TitleUnused = 120;
    y.Title = SleepShareTitle();
    y.x1 = 60, y.y1 = 120, y.x2 = 60, y.y2 = 20;
    y.Min = 0.0, y.Max = 100.0;
    y.Divisions = 2, y.FirstMajor = 0, y.MajorEvery = 1;
    y.MinorWidth = 1, y.MinorLength = 3, y.MajorWidth = 1, y.MajorLength = 4;
    y.Labels = {QStringLiteral("0%"), QStringLiteral("50%"), QStringLiteral("100%")};
    y.LabelPlacement = 1;
    y.LabelStyle = ArialStyle(90);
    y.TitleStyle = ArialStyle(120, 0, 1);
    Chart.SetYAxis(y);
}

SpO2CumulativeChartSection::~SpO2CumulativeChartSection() = default;

void SpO2CumulativeChartSection::SetValues(const double* values, int count) {
    std::vector<TwoDoubleRecord> points;
    for (int i = 0; values && i < count; ++i) points.emplace_back(100 - i, values[i]);
    Chart.SetSeries(points, PS_SOLID, 1, 0xBDBDBD, BS_SOLID, 0x9775FE);
}

int SpO2CumulativeChartSection::Draw(CDC* dc, CRect rect, const double* values, int count) {
    SetValues(values, count);
    Chart.Draw(dc, rect.left, rect.top, rect.right, rect.bottom, false, false);
    return 1;
}
