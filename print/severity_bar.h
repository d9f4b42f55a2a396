#pragma once

// The two severity scales of the TX41 report: the AHI against the respiration
// thresholds and the lowest SpO2 against the SpO2 thresholds, as a bar of
// four coloured segments (normal, mild, moderate, severe) with the threshold
// values under it and a marker at the patient's value. The geometry is worked
// out without drawing, so it can be checked on its own.

#include <QString>
#include <array>
#include <optional>

#include "platform/gdi/dc.h"

enum class SeverityScale { Ahi, LowestSpO2 };

struct SeverityBarGeometry {
    int x0 = 0, x1 = 0;            // bar ends
    int y0 = 0, y1 = 0;            // bar top and bottom
    float f = 0;                   // device units per scale unit
    std::array<int, 3> e{};        // mild, moderate, severe boundaries
    int marker = 0;                // x of the marker line
};

// The bar in the rectangle for the value (AHI, or lowest SpO2 in percent) and
// the three thresholds of the settings set.
SeverityBarGeometry SeverityBarLayout(SeverityScale scale, const platform::CRect& rect, double value, int mild,
                                      int moderate, int severe);

// Where each threshold text starts on the line under the bar, from the text
// widths; an AHI threshold whose text does not fit between its neighbours is
// left out (empty).
std::array<std::optional<int>, 3> SeverityThresholdLabelX(SeverityScale scale, const SeverityBarGeometry& g,
                                                          const std::array<int, 3>& textWidths);

// "%d" (AHI) or "%d%%" (SpO2) of a threshold; the marker's value text.
QString SeverityThresholdText(SeverityScale scale, int threshold);
QString SeverityValueText(SeverityScale scale, double value);

// Segment colours from normal to severe.
extern const std::array<platform::COLORREF, 4> kSeverityColours;

// Draws the bar, threshold texts, marker line and value text in the font that
// is selected (the label line is the caller's).
void DrawSeverityBar(platform::CDC* dc, SeverityScale scale, const SeverityBarGeometry& g, double value,
                     const std::array<int, 3>& thresholds);

// Where the marker line ends (its top) and the value label's top go, from the
// label's height in its font and the device's dots per inch: the line ends a
// little below the label rather than running into it.
struct SeverityMarkerPlace {
    int lineTop = 0;
    int labelTop = 0;
};
SeverityMarkerPlace SeverityMarkerLayout(const SeverityBarGeometry& g, int labelHeight, int dpi);
