#include "print/pulse_spo2_chart_section.h"

using namespace platform;

CPulseSpO2ChartSection::CPulseSpO2ChartSection() {
    Chart.SetChartFrame(CRect(0, 0, 400, 60), PS_SOLID, 1, 0, 0xC8FFFF, 20, 20);
    Chart.SetPlotFrame(CRect(30, 10, 300, 46), PS_DASH, 1, 0xFFFFFF, 0xFFFFFF, 0, 0);
    Chart.SetLegendFrame(CRect(310, 10, 390, 46), PS_DOT, 1, 0x640000, 0xC8C8C8, 15, 15);
    Chart.SetBand(CRect(30, 10, 300, 46), {2, 4, 3}, {0x5C5C5C, 0x808080, 0xC0C0C0}, BS_SOLID, PS_SOLID, 0, 1);
    ChartTextStyle bold;
    bold.FontName = QStringLiteral("Arial");
    bold.Bold = 1;
    ChartAxis x;
    x.Space = CRect(30, 10, 300, 46);
    x.TitleLeft = 30, x.TitleTop = 46, x.TitleRight = 300, x.TitleUnused = 60;
    x.x1 = 30, x.y1 = 46, x.x2 = 300, x.y2 = 46;
    x.LineWidth = 2;
    x.Divisions = 10, x.FirstMajor = 0, x.MajorEvery = 1;
    x.MinorWidth = 1, x.MinorLength = 3, x.MajorWidth = 2, x.MajorLength = 4;
    for (int v = 0; v <= 100; v += 10) x.Labels << QString::number(v);
    x.LabelPlacement = 1;
    x.LabelStyle = x.TitleStyle = bold;
    x.LabelStyle.FontSize = x.TitleStyle.FontSize = 60;
    Chart.SetXAxis(x);
    ChartAxis y;
    y.Space = CRect(0, 10, 30, 46);
    y.TitleLeft = 10, y.TitleTop = 10, y.TitleRight = 20, y.TitleUnused = 46;
    y.Title = QStringLiteral("Pulse SpO2");
    y.x1 = 30, y.y1 = 46, y.x2 = 30, y.y2 = 10;
    y.LineWidth = 2;
    y.Divisions = 2, y.FirstMajor = 0, y.MajorEvery = 1;
    y.MinorWidth = 1, y.MinorLength = 3, y.MajorWidth = 2, y.MajorLength = 4;
    y.Labels = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    y.LabelPlacement = 1;
    y.LabelStyle = y.TitleStyle = bold;
    y.LabelStyle.FontSize = 40;
    y.TitleStyle.FontSize = 50;
    y.TitleStyle.Rotation = 1;
    Chart.SetYAxis(y);
}

CPulseSpO2ChartSection::~CPulseSpO2ChartSection() = default;
