#include "controls/splitter_zones.h"

#include "platform/util/mul_div.h"

QRect SplitterButtonRect(const QRect& bar, bool horizontalLayout) {
    if (horizontalLayout) {
        const int left = bar.left() + platform::MulDiv(bar.width(), 38, 100);
        const int right = bar.left() + platform::MulDiv(bar.width(), 62, 100);
        return QRect(left, bar.top(), right - left, bar.height());
    }
    const int top = bar.top() + platform::MulDiv(bar.height(), 48, 100);
    const int bottom = bar.top() + platform::MulDiv(bar.height(), 52, 100);
    return QRect(bar.left(), top, bar.width(), bottom - top);
}

int SplitterFirstBoundary(const QRect& button) { return button.left() + button.width() / 3; }

int SplitterSecondBoundary(const QRect& button) { return button.left() + button.width() * 2 / 3; }

int SplitterZoneAt(const QRect& button, int x) {
    if (button.isEmpty() || x < button.left() || x >= button.left() + button.width()) return kZoneNone;
    if (x < SplitterFirstBoundary(button)) return kZoneFirst;
    if (x > SplitterSecondBoundary(button)) return kZoneLast;
    return kZoneMiddle;
}

int SplitterRequestCode(int zone) {
    switch (zone) {
        case kZoneFirst: return 3;
        case kZoneMiddle: return 2;
        case kZoneLast: return 1;
        default: return 0;
    }
}
