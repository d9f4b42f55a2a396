#pragma once

// Where a tooltip goes on the screen: the side of the anchor point it opens
// to and where along that side the anchor sits, flipped or centred so that
// the window stays inside the screen bounds.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace html_tip {

// Size value indices of the tooltip.
enum SizeIndex : int {
    kCornerWidth = 0,
    kCornerHeight = 1,
    kMarginX = 2,
    kMarginY = 3,
    kAnchorWidth = 4,
    kAnchorHeight = 5,
    kAnchorOffset = 6,
    kSizeCount = 9,
};

// Direction code = side x 16 + alignment. Sides: 0 below the point (anchor on
// the top edge), 1 above, 2 right of it (anchor on the left edge), 3 left.
// Alignments: 0 anchor near the left/top end, 1 near the right/bottom end, 2 centred.
inline int Side(int direction) { return direction / 16; }
inline int Alignment(int direction) { return direction % 16; }

struct Placement {
    bool placed = false;  // false for a code outside the four sides and three alignments
    int direction = 0;    // the final code
    QSize size;           // window size with the anchor strip
    QPoint anchor;        // the anchor point inside the window
    QPoint origin;        // the window's top-left corner on the screen
    QPoint bodyOffset;    // how far the body and content move for the anchor strip
};

// point: the anchor point on the screen; size: the window without the anchor.
Placement PlaceTip(const QPoint& point, const QSize& size, int direction, const int sizes[kSizeCount],
                   const QRect& screen);

}  // namespace html_tip
