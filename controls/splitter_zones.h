#pragma once

// Geometry of the collapsible splitter's bar button: where it sits on the
// bar, which third of it a point is in, and the request code a click sends.

#include <QRect>

// The request the splitter sends its frame on a click in the button.
constexpr unsigned kSplitterRequestMessage = 0x400 + 102;
// The splitter's own hover check, posted on every hover-timer tick.
constexpr unsigned kSplitterHoverMessage = 0x400 + 1001;
constexpr int kSplitterHoverTimerMs = 100;

enum SplitterZone : int { kZoneNone = -1, kZoneFirst = 0, kZoneMiddle = 1, kZoneLast = 2 };

// The button on a bar (right and bottom exclusive): 38..62 % of the width at
// full height in the horizontal layout, 48..52 % of the height at full width
// otherwise.
QRect SplitterButtonRect(const QRect& bar, bool horizontalLayout);

// The third of the button that holds x (first, last, else middle; the
// boundaries belong to the middle). kZoneNone when x lies outside the button.
int SplitterZoneAt(const QRect& button, int x);

// The request code of a zone: 3 first third, 2 middle, 1 last; 0 for none.
int SplitterRequestCode(int zone);

// The x of the boundary after the first and after the second third.
int SplitterFirstBoundary(const QRect& button);
int SplitterSecondBoundary(const QRect& button);
