#include "print/posture_chart_section.h"

using namespace platform;

CPostureChartSection::CPostureChartSection() {
    Chart.SetChartFrame(CRect(0, 0, 400, 160), PS_SOLID, 1, 0xBDBDBD, 0xFFFFFF, 20, 20);
    Chart.SetPlotFrame(CRect(30, 20, 350, 135), PS_DASH, 1, 0xFFFFFF, 0xFFFFFF, 0, 0);
    Chart.SetLegendFrame(CRect(290, 20, 390, 100), PS_DOT, 1, 0x640000, 0xFFFFFF, 15, 15);
    ChartAxis x;
    x.Space = CRect(30, 135, 350, 160);
    x.TitleLeft = 30, x.TitleTop = 135, x.TitleRight = 350, x.TitleUnused = 135;
    x.x1 = 30, x.y1 = 135, x.x2 = 380, x.y2 = 135;
    x.LineColor = 0, x.LineWidth = 2;
    x.Divisions = 2 * PositionCount;
    x.FirstMajor = 1, x.MajorEvery = 2;
    x.MinorWidth = 1, x.MinorLength = 3, x.MajorWidth = 2, x.MajorLength = 4;
    for (const char* key : {"IDS_POSE2", "IDS_POSE1", "IDS_POSE4", "IDS_POSE3", "IDS_POSE6"})
        x.Labels << ReportText(key, "DrawChan");
    x.LabelPlacement = 1;
    x.LabelStyle = x.TitleStyle = ArialStyle(120);
    Chart.SetXAxis(x);
    ChartAxis y;
    y.Space = CRect(0, 20, 30, 135);
    y.TitleLeft = 0, y.TitleTop = 20, y.TitleRight = 0, y.TitleUnused = 135;
    y.x1 = 30, y.y1 = 135, y.x2 = 30, y.y2 = 20;
    y.LineColor = 0, y.LineWidth = 2;
    y.Divisions = 5, y.FirstMajor = 0, y.MajorEvery = 1;
    y.MinorWidth = 1, y.MinorLength = 3, y.MajorWidth = 3, y.MajorLength = 3;
    y.Labels = {QStringLiteral(" "), QStringLiteral("20%"), QStringLiteral("40%"), QStringLiteral("60%"),
                QStringLiteral("80%"), QStringLiteral(" ")};
    y.LabelPlacement = 1;
    y.LabelStyle = ArialStyle(50);
    y.TitleStyle = ArialStyle(50, 0, 1);
    Chart.SetYAxis(y);
}

CPostureChartSection::~CPostureChartSection() = default;

void CPostureChartSection::SetFractions(const double* fractions) {
    Chart.ClearElements();
    const int w = 320 / PositionCount;
    for (int i = 0; i < PositionCount; ++i) {
        const double f = fractions ? fractions[i] : 0.0;
        ChartElementDesc e;
        e.Space = CRect(60, 20, 350, 120);
        e.Area = CRect(60 + i * w, 20, 60 + (i + 1) * w, 120);
        e.Caption = QString::asprintf("%.1f%%", f * 100);
        e.Value = 0.8;
        e.Thickness = static_cast<int>(f * 100);
        e.Align = 1;
        e.LegendSpace = CRect(290, 20, 390, 100);
        e.LegendBoxRect = CRect(295, 25 + 27 * i, 305, 35 + 27 * i);
        e.LegendTextRect = CRect(305, 20 + 27 * i, 390, 35 + 27 * i);
        e.LegendText = QStringLiteral("comment%1").arg(i + 1);
        e.CaptionStyle = ArialStyle(80);
        e.LegendStyle = ArialStyle(80);
        e.LegendStyle.TextColor = 255;
        e.LineStyle = PS_SOLID, e.LineWidth = 2, e.LineColor = 0x646464, e.FillColor = 0xE0DCA7;
        Chart.AddElement(e);
    }
}

int CPostureChartSection::Draw(CDC* dc, int left, int top, int right, int bottom, const double* fractions, int) {
    SetFractions(fractions);
    Chart.Draw(dc, left, top, right, bottom, true, false, false, false);
    return 1;
}
