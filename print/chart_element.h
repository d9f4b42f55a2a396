#pragma once

// One bar of a report chart with its caption and legend entry, each in its
// own unit system (the bar's mapped onto the plot area, the legend's onto the
// legend area).

#include "print/report_chart_records.h"

class CChartElement {
public:
    CChartElement();
    virtual ~CChartElement();

    void SetSpace(int l, int t, int r, int b) { m_Space = platform::CRect(l, t, r, b); }
    platform::CRect GetSpace() const { return m_Space; }
    void SetArea(int l, int t, int r, int b) { m_Area = platform::CRect(l, t, r, b); }
    platform::CRect GetArea() const { return m_Area; }
    void SetValue(double v) { m_Value = v; }
    double GetValue() const { return m_Value; }
    void SetThickness(int v) { m_Thickness = v; }
    int GetThickness() const { return m_Thickness; }
    void SetAlign(int v) { m_Align = v; }
    int GetAlign() const { return m_Align; }
    void SetCaption(const QString& v) { m_Caption = v; }
    QString GetCaption() const { return m_Caption; }
    void SetLineStyle(int v) { m_LineStyle = v; }
    int GetLineStyle() const { return m_LineStyle; }
    void SetLineWidth(int v) { m_LineWidth = v; }
    int GetLineWidth() const { return m_LineWidth; }
    void SetLineColor(platform::COLORREF v) { m_LineColor = v; }
    platform::COLORREF GetLineColor() const { return m_LineColor; }
    void SetFillColor(platform::COLORREF v) { m_FillColor = v; }
    platform::COLORREF GetFillColor() const { return m_FillColor; }
    void SetCaptionStyle(const ChartTextStyle& v) { m_CaptionStyle = v; }
    ChartTextStyle GetCaptionStyle() const { return m_CaptionStyle; }
    void SetLegendSpace(int l, int t, int r, int b) { m_LegendSpace = platform::CRect(l, t, r, b); }
    platform::CRect GetLegendSpace() const { return m_LegendSpace; }
    void SetLegendText(const QString& v) { m_LegendText = v; }
    QString GetLegendText() const { return m_LegendText; }
    void SetLegendTextRect(int l, int t, int r, int b) { m_LegendTextRect = platform::CRect(l, t, r, b); }
    platform::CRect GetLegendTextRect() const { return m_LegendTextRect; }
    void SetLegendBoxRect(int l, int t, int r, int b) { m_LegendBoxRect = platform::CRect(l, t, r, b); }
    platform::CRect GetLegendBoxRect() const { return m_LegendBoxRect; }
    void SetLegendStyle(const ChartTextStyle& v) { m_LegendStyle = v; }
    ChartTextStyle GetLegendStyle() const { return m_LegendStyle; }

    // The bar in Space units (vertical: the bar grows down from the Area's top
    // by Value of its height; else across from its left by Value of its width).
    platform::CRect BarRect(bool vertical) const;
    // The legend box and text rectangles inside the legend output rectangle.
    platform::CRect LegendRect(const platform::CRect& r, const platform::CRect& out) const;

    int Paint(platform::CDC* dc, const platform::CRect& plot, bool showCaption, bool vertical) const;
    int PaintLegend(platform::CDC* dc, const platform::CRect& legend) const;

private:
    platform::CRect m_Space;
    platform::CRect m_Area;
    double m_Value = 0;
    int m_Thickness = 0;
    int m_Align = 0;
    QString m_Caption;
    int m_LineStyle = 0;
    int m_LineWidth = 0;
    platform::COLORREF m_LineColor = 0;
    platform::COLORREF m_FillColor = 0;
    ChartTextStyle m_CaptionStyle;
    platform::CRect m_LegendSpace;
    QString m_LegendText;
    platform::CRect m_LegendTextRect;
    platform::CRect m_LegendBoxRect;
    ChartTextStyle m_LegendStyle;
};
