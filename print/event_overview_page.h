#pragma once

// The event overview page: for three channels, where their events lie over
// the analysed part of the night (sleep begin to sleep end, else the whole
// recording), time running down the page beside a time axis at the right
// edge, with a colour legend of the event types the strips show.

#include <QRect>
#include <array>
#include <vector>

#include "platform/gdi/dc.h"

class CCaseFiles;
class EventStore;
class LanguageTexts;
class MarkSettings;
struct MarkRecord;
struct ChannelInfo;
struct EventMarkCodes;

// The analysed window in ms: from 1 ms after the end of the first sleep-begin
// event to 1 ms before the begin of the first sleep-end event, each end the
// recording's own when the mark is missing. A window that would end before
// it begins is the whole recording.
std::pair<int64_t, int64_t> AnalysedWindow(const EventStore& store, const EventMarkCodes& codes, int64_t recordMs);

// The legend's entries: the mark of each event type the strips showed, in
// that order; types the mark list lacks are left out.
std::vector<MarkRecord> EventLegendEntries(const std::vector<int>& shownTypes, const MarkSettings& marks);

// The legend cells of n entries in the legend rectangle: five rows, as many
// columns as needed, filled top to bottom and the columns right to left.
std::vector<QRect> EventLegendCells(int n, const QRect& legend);

// stripIds: the channels from the time axis leftwards.
void DrawEventOverviewPage(platform::CDC* dc, const platform::CRect& page, const std::vector<ChannelInfo>& channels,
                           const MarkSettings& marks, const EventStore& store, const CCaseFiles& files,
                           const LanguageTexts& texts, const EventMarkCodes& codes, const std::array<int, 3>& stripIds);
