#pragma once

// Pieces of the whole-recording columns that the TX41 trend page and the
// TX46 event overview lay out themselves: the recording's time axis, one
// channel's column and the time grid. (The wave overview page itself is
// whole_wave_page.h.)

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

// The dashed horizontal time grid across a rectangle at the shared positions.
void DrawTimeGrid(platform::CDC* dc, CDrawCh& drawer, const platform::CRect& rect);

// The store's event types, each with its mark from the mark list (channel
// links, colour): a store read back from a file may hold types without them.
std::vector<EventTypeRecord> EventTypesWithMarks(const EventStore& store, const MarkSettings& marks);
