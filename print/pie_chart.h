#pragma once

// One slice of a pie panel: its sweep from its start (fractions of the
// circle, counter-clockwise), its label and its legend entry.

#include <QPoint>

#include "print/report_chart_records.h"

class CPieChart {
public:
    CPieChart();
    virtual ~CPieChart();

    QString Label;
    float Sweep = 0;
    float Start = 0;
    platform::CRect Space;
    int LineStyle = platform::PS_SOLID, LineWidth = 1;
    platform::COLORREF LineColor = 0;
    ChartTextStyle LabelStyle;
    platform::COLORREF FillColor = 0;
    int Unused = 0;
    const double Pi;
    const double TwoPi;
    const double FullCircle;
    QString LegendText;
    platform::CRect LegendSpace;
    platform::CRect LegendBoxRect;
    ChartTextStyle LegendStyle;

    // Points on the circle of the output rectangle.
    QPoint StartPoint(const platform::CRect& out) const;
    QPoint EndPoint(const platform::CRect& out) const;
    QPoint LabelCentre(const platform::CRect& out) const;
    // Too thin a slice is not drawn at all.
    bool Drawn() const { return Sweep * TwoPi >= 0.02; }

    int Paint(platform::CDC* dc, const platform::CRect& out, bool showLabel) const;
};
