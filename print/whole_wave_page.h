#pragma once

// The whole-recording wave page of every model's print view: every
// configured channel of the open case over the entire recording, one column
// per channel, time running down the page with a common time axis at the
// right edge and the channel names turned a quarter turn in the top margin.

#include <QRectF>
#include <QString>
#include <vector>

#include "platform/gdi/dc.h"

class CCaseFiles;
class CDrawCh;
class CSettingsSet;
class EventStore;

// The time axis of the print pages down the axis rectangle, for the window
// the drawer was given; it leaves the tick positions the grid lines use.
void DrawPrintTimeAxis(platform::CDC* dc, CDrawCh* drawer, const QRect& axis);

// Text centred in a box and running down the page (its top towards the box's
// right edge), in the pages' Arial of 100 printer pixels, black.
void DrawTurnedTitle(platform::CDC* dc, const QString& text, const QRectF& box);
// The pages' Arial of 100 printer pixels.
QFont PrintPageFont(const platform::CDC* dc);

// Column i of n over the extent from left, width wide (MulDiv rounding).
QRect WaveColumnRect(int left, int width, int top, int bottom, int i, int n);

// How a column's name is found.
enum class WaveLabelRule {
    OwnName,         // the channel record's own Name (TX41)
    FirstWithSameId  // the Name of the first record in the list with that ID
};

// 1 when every column was drawn; 0 when a column's samples could not be laid
// out or drawn, which ends the page there (the titles are then not drawn).
// styleColours: each wave in its channel style's colour on white with black
// grid lines; else black waves on the drawer's default colours. A channel
// without a style or without a sample file is left as an empty column.
int DrawWholeWavePage(platform::CDC* dc, const platform::CRect& page, const EventStore& store,
                      const CSettingsSet& settings, const CCaseFiles& files, bool styleColours,
                      WaveLabelRule labels = WaveLabelRule::FirstWithSameId);
