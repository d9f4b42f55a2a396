#pragma once

// The arithmetic of the case window's strip area: the screen times, where
// each strip, its name and scale bar and the time axis go, and how scrolling
// and paging move the shown window. No drawing here.

#include <QRect>
#include <cstdint>
#include <vector>

namespace wave {

// Screen times in seconds, by the display style's screen-time index; the
// last entry is the whole recording.
const std::vector<int>& ScreenTimes();
constexpr int kDefaultScreenTimeIndex = 4;
constexpr int kWholeNight = 0;  // the value of the last entry
// The index a case opens with: the stored one when valid, else the default.
int EffectiveScreenTimeIndex(int stored);
// The window length in ms of an index for a recording of recordMs.
int64_t ScreenTimeMs(int index, int64_t recordMs);

struct StripGeometry {
    QRect strip;  // the whole strip (label column and plot)
    QRect label;  // name and scale bar
    QRect scale;  // the scale bar inside the label column
    QRect plot;   // the wave
};

struct Layout {
    std::vector<StripGeometry> strips;
    QRect plotColumn;  // x range of every plot, over all strips
    QRect timeAxis;    // below the strips
};

// Label column width and time axis height of the screen (device pixels).
constexpr int kLabelWidth = 120;
constexpr int kScaleWidth = 52;
constexpr int kTimeAxisHeight = 26;

// n strips over the area, top to bottom, edges shared (MulDiv rounding).
Layout LayoutStrips(const QRect& area, int n, int labelWidth = kLabelWidth, int scaleWidth = kScaleWidth,
                    int axisHeight = kTimeAxisHeight);

// The strip under a point; -1 when none.
int StripAt(const Layout& layout, const QPoint& point);

// The first shown ms kept inside the recording: 0 .. recordMs - lengthMs.
int64_t ClampBegin(int64_t beginMs, int64_t lengthMs, int64_t recordMs);
// Whole screens forward (pages > 0) or back; the last page ends at the
// recording's end.
int64_t PageBegin(int64_t beginMs, int pages, int64_t lengthMs, int64_t recordMs);
// A step of a tenth of the screen (the arrow keys and the wheel).
int64_t StepBegin(int64_t beginMs, int steps, int64_t lengthMs, int64_t recordMs);
// A new window length keeps the time at the window's centre where it was.
int64_t RecentreBegin(int64_t beginMs, int64_t oldLengthMs, int64_t newLengthMs, int64_t recordMs);

// Zoom steps of a channel's amplitude and the shift step (a tenth of the shown range).
double ZoomIn(double zoom);
double ZoomOut(double zoom);

}  // namespace wave
