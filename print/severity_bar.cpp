#include "print/severity_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/util/mul_div.h"

using namespace platform;

const std::array<COLORREF, 4> kSeverityColours = {RGB(0, 200, 0), RGB(200, 200, 0), RGB(250, 128, 10),
                                                  RGB(200, 0, 0)};

namespace {

// Scale units of a threshold from the bar's left end: the AHI itself, or how
// far the SpO2 threshold lies below 100 %.
float ScalePosition(SeverityScale scale, int threshold) {
    return scale == SeverityScale::Ahi ? static_cast<float>(threshold) : static_cast<float>(100 - threshold);
}

}  // namespace

SeverityBarGeometry SeverityBarLayout(SeverityScale scale, const CRect& rect, double value, int mild, int moderate,
                                      int severe) {
    SeverityBarGeometry g;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    g.x0 = rect.left + w / 20;
    g.x1 = rect.right - w / 20;
    g.y0 = rect.top + 4 * h / 7;
    g.y1 = rect.bottom - 2 * h / 7;
    // 50 AHI units, or 30 SpO2 percent, over the bar.
    g.f = scale == SeverityScale::Ahi ? static_cast<float>(g.x1 - g.x0) * 0.02f
                                      : static_cast<float>((g.x1 - g.x0) * (1.0 / 30));
    const int thresholds[3] = {mild, moderate, severe};
    for (int i = 0; i < 3; ++i) {
        const float at = static_cast<float>(g.x0) + ScalePosition(scale, thresholds[i]) * g.f;
        // A threshold beyond the scale closes its segment at the bar's end;
        // one before its start (an SpO2 threshold above 100 %) at the start.
        g.e[static_cast<size_t>(i)] = static_cast<int>(std::clamp(at, static_cast<float>(g.x0), static_cast<float>(g.x1)));
    }
    float p = 0;
    if (scale == SeverityScale::Ahi) {
        const float ahi = static_cast<float>(value);
        p = ahi < 50.0f ? ahi : 50.0f;
    } else {
        const int lowest = static_cast<int>(value);
        p = lowest < 70 ? 30.0f : static_cast<float>(100 - lowest);
    }
    p = std::max(p, 0.0f);  // a value past the normal end stays on the bar
    g.marker = g.x0 + static_cast<int>(p * g.f);
    return g;
}

std::array<std::optional<int>, 3> SeverityThresholdLabelX(SeverityScale scale, const SeverityBarGeometry& g,
                                                          const std::array<int, 3>& tw) {
    std::array<std::optional<int>, 3> x;
    const int e1 = g.e[0], e2 = g.e[1], e3 = g.e[2];
    if (scale == SeverityScale::Ahi) {
        const int bounds[5] = {g.x0, e1, e2, e3, g.x1};
        for (int i = 0; i < 3; ++i) {
            const int half = tw[static_cast<size_t>(i)] / 2;
            if (half < (bounds[i + 1] - bounds[i]) / 2 && half < (bounds[i + 2] - bounds[i + 1]) / 2)
                x[static_cast<size_t>(i)] = bounds[i + 1];
        }
        return x;
    }
    x[0] = tw[0] / 2 < (e2 - e1) / 2 ? e1 - tw[0] / 2 : e1 - tw[0];
    x[1] = e2 - tw[1] / 2;
    x[2] = tw[2] / 2 < (e3 - e2) / 2 ? e3 - tw[2] / 2 : e3;
    return x;
}

QString SeverityThresholdText(SeverityScale scale, int threshold) {
    return scale == SeverityScale::Ahi ? QString::asprintf("%d", threshold) : QString::asprintf("%d%%", threshold);
}

QString SeverityValueText(SeverityScale scale, double value) {
    return scale == SeverityScale::Ahi ? QString::asprintf("%.2f", static_cast<double>(static_cast<float>(value)))
                                       : QString::asprintf("%d%%", static_cast<int>(value));
}

void DrawSeverityBar(CDC* dc, SeverityScale scale, const SeverityBarGeometry& g, double value,
                     const std::array<int, 3>& thresholds) {
    if (!dc) return;
    const int bounds[5] = {g.x0, g.e[0], g.e[1], g.e[2], g.x1};
    for (int i = 0; i < 4; ++i) {
        if (bounds[i + 1] > bounds[i]) dc->FillSolidRect(CRect(bounds[i], g.y0, bounds[i + 1], g.y1), kSeverityColours[static_cast<size_t>(i)]);
    }
    std::array<QString, 3> texts;
    std::array<int, 3> widths{};
    for (size_t i = 0; i < 3; ++i) {
        texts[i] = SeverityThresholdText(scale, thresholds[i]);
        widths[i] = dc->GetTextExtent(texts[i]).width();
    }
    const auto xs = SeverityThresholdLabelX(scale, g, widths);
    for (size_t i = 0; i < 3; ++i)
        if (xs[i]) dc->TextOut(*xs[i], g.y1, texts[i]);
    const SeverityMarkerPlace at = SeverityMarkerLayout(g, dc->GetTextMetrics().tmHeight, dc->GetDeviceCaps(LOGPIXELSY));
    const unsigned oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->MoveTo(g.marker, g.y1);
    dc->LineTo(g.marker, at.lineTop);
    dc->TextOut(g.marker - (g.y1 - g.y0), at.labelTop, SeverityValueText(scale, value));
    dc->SetTextAlign(oldAlign);
}

SeverityMarkerPlace SeverityMarkerLayout(const SeverityBarGeometry& g, int labelHeight, int dpi) {
    const int b = g.y1 - g.y0;
    SeverityMarkerPlace at{g.y0 - 20, g.y0 - b - 35};
    // About a third of a millimetre between the line's end and the label.
    const int gap = std::max(1, MulDiv(8, dpi, 600));
    const int labelBottom = at.labelTop + std::max(0, labelHeight);
    if (labelBottom + gap <= at.lineTop) return at;
    // The line ends short of the label, but still stands above the bar; the
    // label moves up only when the bar leaves the line no room.
    at.lineTop = std::min(labelBottom + gap, g.y0 - gap);
    at.labelTop = std::min(at.labelTop, at.lineTop - gap - std::max(0, labelHeight));
    return at;
}
