// The summary block: AHI and lowest SpO2 as text and as colour-graded
// severity gauges with an arrow at the night's value.

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/app_globals.h"
#include "app/draw_text_spo2.h"
#include "app/settings_set.h"
#include "print/print_section.h"
#include "print/tx46_drawing.h"
#include "print/tx46_print_view.h"

using namespace platform;

namespace {

double Clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Stops at 0, a, b and 1, each within 0..1 and none before the one ahead.
std::array<double, 4> OrderedStops(double a, double b) {
    std::array<double, 4> s{0.0, Clamp01(a), Clamp01(b), 1.0};
    s[2] = std::max(s[2], s[1]);
    return s;
}

}  // namespace

Tx46Gauge AhiGauge(double ahi, int mild, int moderate, int severe) {
    Tx46Gauge g;
    if (severe > 0) {
        g.fraction = ahi < severe ? ahi / severe : 1.0;
        g.stops = OrderedStops(static_cast<double>(mild) / severe, static_cast<double>(moderate) / severe);
    } else {
        // No severe threshold: any index is at the severe end.
        g.fraction = 1.0;
        g.stops = OrderedStops(0.0, 0.0);
    }
    g.fraction = Clamp01(g.fraction);
    return g;
}

Tx46Gauge LowestSpO2Gauge(int lowest, int mild, int moderate, int severe) {
    Tx46Gauge g;
    const int d = 100 - lowest;
    const int r = 100 - severe;
    if (r > 0) {
        g.fraction = d < r ? static_cast<double>(d) / r : 1.0;
        g.stops = OrderedStops(static_cast<double>(100 - mild) / r, static_cast<double>(100 - moderate) / r);
    } else {
        g.fraction = 1.0;
        g.stops = OrderedStops(0.0, 0.0);
    }
    g.fraction = Clamp01(g.fraction);
    return g;
}

int GaugeMarkerX(int x0, int width, double fraction) { return static_cast<int>(x0 + width * fraction); }

void CTX46PrintView::DrawSummaryBlock(CDC* dc, CRect block) {
    if (!dc || !dc->Painter()) return;
    const int L = block.left, T = block.top;
    const int Wb = block.right - block.left;
    const int D = m_nD, G = m_nG;
    const int x0 = L + Wb / 10;
    const int Wbar = 8 * Wb / 10;

    DrawCaptionBox(dc, block, ReportText("IDS_STRING61730", "Report"));

    QPainter* p = dc->Painter();
    const double k = Tx46DeviceScale(dc);
    const QFont font = Tx46WorldFont(QStringLiteral("Times New Roman"), 75.0 * k);
    StringFormat near;
    const QRectF measureBox(0, 0, 1000 * k, 2000 * k);
    const std::vector<QColor> colours = {QColor(38, 157, 128), QColor(222, 211, 140), QColor(197, 31, 31),
                                         QColor(156, 38, 50)};
    p->save();
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::Antialiasing, true);

    // Text at (x, y) in a box 1.5 times its measured width.
    auto text = [&](const QString& s, double x, double y, bool spo2, bool centred) {
        const QSizeF m = dc->MeasureString(s, font, measureBox, near);
        const double left = centred ? x - 0.5 * m.width() : x;
        const double top = centred ? y - m.height() : y;
        const QRectF box(left, top, 1.5 * m.width(), m.height());
        if (spo2) DrawTextSpO2Gdiplus(p, s, font, box, Qt::AlignLeft, QBrush(Qt::black));
        else dc->DrawString(s, font, box, near, Qt::black);
    };
    // Bar, arrow and value of one gauge whose bar sits at y.
    auto gauge = [&](const Tx46Gauge& g, int y, const QString& value) {
        std::vector<qreal> stops(g.stops.begin(), g.stops.end());
        dc->FillPresetBlend(QRectF(x0, y, Wbar, D), colours, stops, false);
        const int x = GaugeMarkerX(x0, Wbar, g.fraction);
        const int tip = y - D / 2;
        DrawArrow(p, QPointF(x, y + D), QPointF(x, tip), 15.0 * k);
        text(value, x, tip, false, true);
    };

    const float ahi = Ahi();
    text(QStringLiteral("%1:%2").arg(ReportText("IDS_REPORT1", "Report")).arg(ahi, 0, 'f', 1), x0, T + G, false,
         false);
    const FlowParams* flow = g_pSettingsSet ? &g_pSettingsSet->m_FlowParams : nullptr;
    gauge(AhiGauge(ahi, flow ? flow->MildThres : 0, flow ? flow->ModerateThres : 0, flow ? flow->SevereThres : 0),
          T + G + 2 * D, QString::number(ahi, 'f', 1));

    const int lowest = m_Report.SpO2.nLowestSpO2;
    text(QStringLiteral("%1:%2").arg(ReportText("IDS_STRING61725", "Report")).arg(lowest), x0, T + G + 4 * D, true,
         false);
    const SpO2Params* spo2 = g_pSettingsSet ? &g_pSettingsSet->m_SpO2Params : nullptr;
    gauge(LowestSpO2Gauge(lowest, spo2 ? spo2->MildThres : 0, spo2 ? spo2->ModerateThres : 0,
                          spo2 ? spo2->SevereThres : 0),
          T + G + 6 * D, QStringLiteral("%1%").arg(lowest));
    p->restore();
}
