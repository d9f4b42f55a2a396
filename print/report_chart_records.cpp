#include "print/report_chart_records.h"

#include <cmath>

#include "app/draw_text_spo2_dc.h"

using namespace platform;

ChartMapping::ChartMapping(const CRect& s, const CRect& o) : space(s), out(o) {
    valid = s.Width() != 0 && s.Height() != 0;
    if (!valid) return;
    sx = static_cast<double>(o.Width()) / s.Width();
    sy = static_cast<double>(o.Height()) / s.Height();
}

ChartTextStyle ArialStyle(int size, int bold, int rotation) {
    ChartTextStyle s;
    s.FontName = QStringLiteral("Arial");
    s.FontSize = size;
    s.Bold = bold;
    s.Rotation = rotation;
    return s;
}

ChartFrame MakeChartFrame(CRect rect, int ls, int lw, COLORREF lc, COLORREF bc, int cw, int ch) {
    ChartFrame f;
    f.Rect = rect;
    f.LineStyle = ls;
    f.LineWidth = lw;
    f.LineColor = lc;
    f.BackColor = bc;
    f.CornerWidth = cw;
    f.CornerHeight = ch;
    return f;
}

LOGFONT ChartFont(const ChartTextStyle& style, double factor, int escapement) {
    LOGFONT lf;
    lf.lfHeight = static_cast<int>(style.FontSize * factor);
    lf.lfWeight = style.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<uint8_t>(style.Italic);
    lf.lfUnderline = static_cast<uint8_t>(style.Underline);
    lf.lfStrikeOut = static_cast<uint8_t>(style.StrikeOut);
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfFaceName = style.FontName;
    return lf;
}

std::vector<AxisTick> AxisTicks(const ChartAxis& axis, int from, int to) {
    std::vector<AxisTick> ticks;
    const int n = axis.Divisions;
    if (n <= 0) return ticks;
    int c = 0, k = 0;
    for (int i = 0; i <= n; ++i) {
        AxisTick t;
        t.position = i;
        t.offset = MulDiv(to - from, i, n);
        if (i < axis.FirstMajor) {
            ticks.push_back(t);
            continue;
        }
        if (c == axis.MajorEvery) c = 0;
        if (c == 0) {
            t.major = true;
            t.label = k < axis.Labels.size() ? k : -1;
            ++k;
        }
        ++c;
        ticks.push_back(t);
    }
    return ticks;
}

std::vector<CRect> BandSegments(const ChartBand& band, int total, const CRect& p, bool horizontal) {
    std::vector<CRect> out;
    if (total <= 0) return out;
    const size_t n = std::min(band.BandValues.size(), band.BandColors.size());
    int s = 0;
    for (size_t i = 0; i < n; ++i) {
        s = std::min(s, total);
        const int e = std::min(s + band.BandValues[i], total);
        if (horizontal)
            out.push_back({p.left + MulDiv(p.Width(), s, total), p.top, p.left + MulDiv(p.Width(), e, total), p.bottom});
        else
            out.push_back({p.left, p.bottom - MulDiv(p.Height(), e, total), p.right, p.bottom - MulDiv(p.Height(), s, total)});
        s += band.BandValues[i];
    }
    return out;
}

void DrawChartFrame(CDC* dc, const ChartFrame& frame, const CRect& out) {
    const LOGPEN oldPen = dc->SelectPen(MakePen(frame.LineStyle, frame.LineWidth, frame.LineColor));
    const LOGBRUSH oldBrush = dc->SelectBrush(SolidBrush(frame.BackColor));
    dc->RoundRect(out.left, out.top, out.right, out.bottom, frame.CornerWidth, frame.CornerHeight);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

void DrawChartBand(CDC* dc, const ChartBand& band, int total, const CRect& plot, bool horizontal) {
    const std::vector<CRect> segments = BandSegments(band, total, plot, horizontal);
    const LOGPEN oldPen = dc->SelectPen(MakePen(band.BandLineStyle, band.BandLineWidth, band.BandLineColor));
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].IsRectEmpty()) continue;
        const LOGBRUSH oldBrush = dc->SelectBrush(LOGBRUSH{band.BandBrushStyle, band.BandColors[i], 0});
        dc->Rectangle(segments[i]);
        dc->SelectBrush(oldBrush);
    }
    dc->SelectPen(oldPen);
}

namespace {

void TickLine(CDC* dc, int width, COLORREF colour, int x0, int y0, int x1, int y1) {
    const LOGPEN old = dc->SelectPen(MakePen(PS_SOLID, width, colour));
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    dc->SelectPen(old);
}

void AxisLabel(CDC* dc, const ChartAxis& axis, const LOGFONT& pointFont, const QString& text, CRect box) {
    const LOGFONT old = dc->SelectFont(PointFontIndirect(pointFont));
    const COLORREF oldColour = dc->SetTextColor(axis.LabelStyle.TextColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    box.NormalizeRect();
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectFont(old);
}

QSize Measure(CDC* dc, const LOGFONT& pointFont, const QString& text) {
    const LOGFONT old = dc->SelectFont(PointFontIndirect(pointFont));
    const QSize s = dc->GetTextExtent(text);
    dc->SelectFont(old);
    return s;
}

void AxisTitle(CDC* dc, const ChartAxis& axis, const LOGFONT& font, QPoint at) {
    if (axis.Title.isEmpty()) return;
    // The title is anchored at the midpoint of its top line: its top-left
    // corner lies half its length back along its (turned) line.
    const double half = Measure(dc, font, axis.Title).width() / 2.0;
    const double turn = font.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
    const int x = static_cast<int>(std::lround(at.x() - half * std::cos(turn)));
    const int y = static_cast<int>(std::lround(at.y() + half * std::sin(turn)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawTextSpO2(dc, axis.Title, x, y, font, axis.LabelStyle.TextColor, false);
    dc->SetBkMode(oldMode);
}

}  // namespace

void FitTurnedTitle(CDC* dc, LOGFONT* pointFont, QString* title, int span) {
    if (!dc || !pointFont || !title || title->isEmpty()) return;
    // A small margin keeps the text clear of the frame line and its rounded corners.
    const int room = span - std::max(2, span / 20);
    if (room <= 0) return;
    int length = Measure(dc, *pointFont, *title).width();
    if (length <= room) return;
    // Smaller first, down to two thirds of the set size; then the words are cut.
    const int floor = std::max(1, pointFont->lfHeight * 2 / 3);
    LOGFONT f = *pointFont;
    f.lfHeight = std::max(floor, static_cast<int>(static_cast<long long>(f.lfHeight) * room / length));
    while ((length = Measure(dc, f, *title).width()) > room && f.lfHeight > floor) --f.lfHeight;
    *pointFont = f;
    if (length <= room) return;
    const QString ellipsis = QStringLiteral("\u2026");
    QString cut = *title;
    while (!cut.isEmpty() && Measure(dc, f, cut + ellipsis).width() > room) cut.chop(1);
    *title = cut.isEmpty() ? QString() : cut + ellipsis;
}

int DrawXAxis(CDC* dc, const ChartAxis& axis, const CRect& out) {
    const ChartMapping m(axis.Space, out);
    if (!m.valid || axis.Space.IsRectEmpty()) return 0;
    const int x1 = m.X(axis.x1), y1 = m.Y(axis.y1), x2 = m.X(axis.x2), y2 = m.Y(axis.y2);
    const LOGFONT labelFont = ChartFont(axis.LabelStyle, m.sy, axis.LabelStyle.Rotation == 1 ? -900 : 0);
    TickLine(dc, axis.LineWidth, axis.LineColor, x1, y1, x2, y2);
    const int minorEnd = y1 + static_cast<int>(axis.MinorLength * m.sy);
    const int majorEnd = y1 + static_cast<int>(axis.MajorLength * m.sy);
    const std::vector<AxisTick> ticks = AxisTicks(axis, x1, x2);
    for (const AxisTick& t : ticks) {
        const int x = x1 + t.offset;
        TickLine(dc, t.major ? axis.MajorWidth : axis.MinorWidth, axis.LineColor, x, y1, x, t.major ? majorEnd : minorEnd);
        if (t.label < 0) continue;
        const QString& text = axis.Labels[t.label];
        const QSize size = Measure(dc, labelFont, text);
        const int h = size.height();
        CRect box;
        if (axis.LabelPlacement == 0)
            box = {x, y1 + 1, x1 + MulDiv(x2 - x1, std::min(t.position + axis.MajorEvery, axis.Divisions), axis.Divisions),
                   majorEnd + h};
        else if (axis.LabelStyle.Rotation != 1)
            box = {x - size.width() / 2, majorEnd, x - size.width() / 2 + size.width(), majorEnd + h};
        else
            box = {x + (h - h / 2), majorEnd, x + h + h / 2, majorEnd + h};
        AxisLabel(dc, axis, labelFont, text, box);
    }
    const LOGFONT titleFont = ChartFont(axis.TitleStyle, m.sy, axis.TitleStyle.Rotation == 1 ? -900 : 0);
    AxisTitle(dc, axis, titleFont, QPoint((m.X(axis.TitleLeft) + m.X(axis.TitleRight)) / 2, m.Y(axis.TitleTop)));
    return 1;
}

int DrawYAxis(CDC* dc, const ChartAxis& axis, const CRect& out, const CRect& within) {
    const ChartMapping m(axis.Space, out);
    if (!m.valid || axis.Space.IsRectEmpty()) return 0;
    const int x1 = m.X(axis.x1), y1 = m.Y(axis.y1), x2 = m.X(axis.x2), y2 = m.Y(axis.y2);
    const LOGFONT labelFont = ChartFont(axis.LabelStyle, m.sx, axis.LabelStyle.Rotation == 1 ? 900 : 0);
    TickLine(dc, axis.LineWidth, axis.LineColor, x1, y1, x2, y2);
    const int minorLen = static_cast<int>(axis.MinorLength * m.sx);
    const int majorLen = static_cast<int>(axis.MajorLength * m.sx);
    for (const AxisTick& t : AxisTicks(axis, y1, y2)) {
        const int y = y1 + t.offset;
        TickLine(dc, t.major ? axis.MajorWidth : axis.MinorWidth, axis.LineColor, x1, y, x1 - (t.major ? majorLen : minorLen), y);
        if (t.label < 0) continue;
        const QString& text = axis.Labels[t.label];
        const QSize size = Measure(dc, labelFont, text);
        const int w = size.width(), h = size.height();
        CRect box;
        if (axis.LabelPlacement == 0)
            box = {x1 - w - 3, y, x1 - 3,
                   y1 + MulDiv(y2 - y1, std::min(t.position + axis.MajorEvery, axis.Divisions), axis.Divisions)};
        else if (axis.LabelStyle.Rotation != 1)
            box = {x1 - majorLen - w - 3, y - h / 2, x1 - majorLen - 3, y - h / 2 + h};
        else
            // Rotated labels stand beside their tick, left of the axis.
            box = {x1 - majorLen - h - 3, y - w / 2, x1 - majorLen - 3, y - w / 2 + w};
        AxisLabel(dc, axis, labelFont, text, box);
    }
    const LOGFONT titleFont = ChartFont(axis.TitleStyle, m.sx, axis.TitleStyle.Rotation == 1 ? 900 : 0);
    // A vertical title is centred on its band (TitleTop down to its bottom value).
    const int bottom = axis.TitleUnused > axis.TitleTop ? axis.TitleUnused : axis.TitleTop;
    const int x = (m.X(axis.TitleLeft) + m.X(axis.TitleRight)) / 2;
    if (axis.TitleStyle.Rotation == 1) {
        const int centre = (m.Y(axis.TitleTop) + m.Y(bottom)) / 2;
        LOGFONT font = titleFont;
        QString title = axis.Title;
        if (!within.IsRectEmpty()) FitTurnedTitle(dc, &font, &title, 2 * std::min(centre - within.top, within.bottom - centre));
        const QSize s = Measure(dc, font, title);
        ChartAxis shown = axis;
        shown.Title = title;
        AxisTitle(dc, shown, font, QPoint(x - s.height() / 2, centre));
    } else {
        AxisTitle(dc, axis, titleFont, QPoint(x, m.Y(axis.TitleTop)));
    }
    return 1;
}
