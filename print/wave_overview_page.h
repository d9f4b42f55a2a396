#pragma once

// Pieces of the whole-recording columns that the TX41 trend page and the
// TX46 event overview lay out themselves: the recording's time axis, one
// channel's column and the time grid. (The wave overview page itself is
// whole_wave_page.h.)

#include <QRectF>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gdi/dc.h"

class CCaseFiles;
class CDrawCh;
class CSettingsSet;
class EventStore;
class MarkSettings;
struct ChannelInfo;
struct EventTypeRecord;
struct tCHAN_STYLE;

// The time axis of the whole recording in a strip, its tick positions left in
// the drawer's shared grid list for the columns' grid lines.
void DrawRecordingTimeAxis(platform::CDC* dc, CDrawCh& drawer, const CCaseFiles& files, const QRect& strip,
                           const QString& face, int fontSize);

enum class ColumnResult { Drawn, Skipped, Failed };

// One channel over the whole recording in a column from plotTop to
// plotBottom: the wave, the dashed time grid and both edge lines. Skipped
// (nothing drawn, logged) when the channel has no file or cannot be mapped.
ColumnResult DrawChannelColumn(platform::CDC* dc, CDrawCh& drawer, const ChannelInfo& info, const tCHAN_STYLE* style,
                               const CCaseFiles& files, const platform::CRect& column, bool styleColours);

// Where a printed column's values run: the column less a tenth of its width
// at each side, so a trace at the top of its range (SpO2 on a normal night)
// runs inside the column rather than on its edge line. The value scale above
// a column spans the same width.
QRect PrintedWaveArea(const QRect& column);

// The dashed horizontal time grid across a rectangle at the shared positions.
void DrawTimeGrid(platform::CDC* dc, CDrawCh& drawer, const platform::CRect& rect);

// A drawn column's time grid and both edge lines.
void FinishColumn(platform::CDC* dc, CDrawCh& drawer, const platform::CRect& column);

// SpO2 samples as a trace draws them: a reading outside [minValid, maxValid]
// is the oximeter's "no reading", not a fall of the saturation, so it holds
// the last valid reading (a night that opens with one takes the first) and
// its run of samples is listed in `dropouts`.
struct HeldSpO2 {
    std::vector<int16_t> samples;
    std::vector<std::pair<int64_t, int64_t>> dropouts;  // sample runs [first, end)
};
HeldSpO2 HoldSpO2Dropouts(const int16_t* raw, int64_t count, int minValid, int maxValid);

// Blanks the rows of a time-down column that the dropouts (sample runs at
// `samplesPerSecond`) cover, so that they show as gaps.
void BlankDropoutRows(platform::CDC* dc, CDrawCh& drawer, const QRect& column,
                      const std::vector<std::pair<int64_t, int64_t>>& dropouts, int samplesPerSecond);

// The store's event types, each with its mark from the mark list (channel
// links, colour): a store read back from a file may hold types without them.
std::vector<EventTypeRecord> EventTypesWithMarks(const EventStore& store, const MarkSettings& marks);
