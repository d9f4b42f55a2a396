#pragma once

// The whole recording on one printed page: one upright column per channel,
// time running from the top of the page to the bottom, a common time axis in
// the right margin and the channel names above the columns. The pieces are
// shared with the TX41 trend page, which lays out its own columns.

#include <QRectF>
#include <QString>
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

struct WaveOverviewLayout {
    platform::CRect plot;   // the columns' area
    platform::CRect axis;   // the time-axis strip in the right margin
    std::vector<platform::CRect> columns;
    std::vector<QRectF> labels;  // the band above each column
};

// Columns for the channel count in the page's drawing rectangle.
WaveOverviewLayout LayOutWaveOverview(const platform::CRect& page, int channelCount);

// How a column's name is found.
enum class WaveLabelRule {
    OwnName,         // the channel record's own Name
    FirstWithSameId  // the Name of the first record in the list with that ID
};

// The page. 1 when drawn, 0 when a column could not be prepared or drawn
// (the columns drawn so far stay). A channel without a display style or a
// channel file is left blank (and logged), as the page cannot show it.
int DrawWaveOverviewPage(platform::CDC* dc, platform::CRect page, const CSettingsSet& settings,
                         const CCaseFiles& files, WaveLabelRule labels, bool styleColours);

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

// The store's event types, each with its mark from the mark list (channel
// links, colour): a store read back from a file may hold types without them.
std::vector<EventTypeRecord> EventTypesWithMarks(const EventStore& store, const MarkSettings& marks);
