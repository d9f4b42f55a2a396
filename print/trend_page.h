#pragma once

// The TX41 report's trend page: SpO2, airflow and pulse over the whole
// recording in upright columns, the events found on SpO2 and airflow in two
// event columns beside them, a legend of those event types, and one time
// axis on the right; time runs from the top of the page to the bottom.

#include <array>
#include <vector>

#include "platform/gdi/dc.h"

class CCaseFiles;
class CDrawCh;
class CSettingsSet;
class EventStore;
class MarkSettings;
struct MarkRecord;

// Channel IDs the page shows: trends of SpO2 (4), airflow (1) and pulse (5);
// events of SpO2 and airflow.
constexpr int kTrendSpO2Channel = 4;
constexpr int kTrendFlowChannel = 1;
constexpr int kTrendPulseChannel = 5;

struct TrendPageLayout {
    int top = 0;          // the page top: the bands above the columns start here
    platform::CRect plot;  // the columns' common area
    platform::CRect axis;  // the time-axis strip in the right margin
    std::array<platform::CRect, 6> columns;  // from the left: legend, pulse, flow events, flow, SpO2 events, SpO2
};

TrendPageLayout LayOutTrendPage(const platform::CRect& page);

// The band above a column: the name in its upper half, the scale in its lower.
platform::CRect TrendNameBand(const TrendPageLayout& l, const platform::CRect& column);
platform::CRect TrendScaleBand(const TrendPageLayout& l, const platform::CRect& column);

// The marks the legend lists: those of channel 1, then those of channel 4.
std::vector<MarkRecord> TrendLegendMarks(const MarkSettings& marks);
// Legend cell of the n-th mark (from 1) of count: four rows, filled column by
// column from the rightmost, inside the margins of the legend column.
platform::CRect TrendLegendCell(const platform::CRect& column, int n, int count);

// The page; textFontHeight is the LOGFONT height of the view's report text
// font. 1 when drawn; 0 when a trend column could not be prepared or drawn
// (what was drawn stays). A channel the case does not have is left out.
int DrawTrendPage(platform::CDC* dc, platform::CRect page, const CSettingsSet& settings, const EventStore& store,
                  const CCaseFiles& files, int textFontHeight);

// One event column: the time grid, a duration scale (whole seconds up to the
// longest event, when that is over a second) and a bar per event, as long as
// the event lasted, in its mark's colour.
void DrawTrendEventColumn(platform::CDC* dc, const TrendPageLayout& l, const platform::CRect& column,
                          const MarkSettings& marks, const EventStore& store, CDrawCh& drawer, int64_t lengthMs,
                          int fontHeight);

// The legend: a swatch and the turned name of every mark of the event columns.
void DrawTrendEventLegend(platform::CDC* dc, const platform::CRect& column, const MarkSettings& marks,
                          int fontHeight);
