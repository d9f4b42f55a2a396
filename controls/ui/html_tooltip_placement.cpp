#include "controls/ui/html_tooltip_placement.h"

namespace html_tip {

namespace {

// The alignment rules along one axis: p the point, s the window's size on
// that axis, [nearEdge, farEdge) the bounds, ao the anchor offset.
int FitAlignment(int alignment, int p, int s, int nearEdge, int farEdge, int ao) {
    switch (alignment) {
        case 0:
            if (p + s - ao > farEdge) return p - s + ao >= nearEdge ? 1 : 2;
            return 0;
        case 1:
            if (p + ao - s < nearEdge) return p - ao + s > farEdge ? 2 : 0;
            return 1;
        case 2:
            if (p - nearEdge <= ao) return 0;
            if (farEdge - p <= ao) return 1;
            return 2;
        default: return alignment;
    }
}

// The anchor's position along its edge, clamped so the window stays inside.
int AnchorAlong(int alignment, int p, int s, int nearEdge, int farEdge, int ao) {
    int a;
    if (alignment == 0) {
        a = ao;
    } else if (alignment == 1) {
        a = s - ao;
    } else {
        a = s / 2;
        const int half = s / 2;
        if (p + half > farEdge && p - half >= nearEdge) a += p + half - farEdge;
        else if (p + half <= farEdge && p - half < nearEdge) a += p - half - nearEdge;
    }
    if (alignment == 0 || alignment == 2) {
        if (p - a < nearEdge) a = p - nearEdge;
    } else if (p - a + s > farEdge) {
        a = p - farEdge + s;
    }
    return a;
}

}  // namespace

Placement PlaceTip(const QPoint& point, const QSize& size, int direction, const int sizes[kSizeCount],
                   const QRect& screen) {
    Placement out;
    int side = Side(direction);
    int align = Alignment(direction);
    out.direction = direction;
    out.size = size;
    if (side < 0 || side > 3 || align < 0 || align > 2) return out;
    const int L = screen.left(), T = screen.top();
    const int R = L + screen.width(), B = T + screen.height();
    const int ah = sizes[kAnchorHeight];
    const int ao = sizes[kAnchorOffset];
    int w = size.width(), h = size.height();
    if (side <= 1) h += ah;
    else w += ah;
    const int px = point.x(), py = point.y();

    // Horizontal test.
    if (side == 2) {
        if (px + w > R) side = 3;
    } else if (side == 3) {
        if (px - w < L) side = 2;
    } else {
        align = FitAlignment(align, px, w, L, R, ao);
    }
    // Vertical test.
    if (side == 0) {
        if (py + h > B) side = 1;
    } else if (side == 1) {
        if (py - h < T) side = 0;
    } else {
        align = FitAlignment(align, py, h, T, B, ao);
    }

    QPoint a;
    if (side <= 1) {
        a.setY(side == 0 ? 0 : h);
        a.setX(AnchorAlong(align, px, w, L, R, ao));
    } else {
        a.setX(side == 2 ? 0 : w);
        a.setY(AnchorAlong(align, py, h, T, B, ao));
    }
    out.placed = true;
    out.direction = side * 16 + align;
    out.size = QSize(w, h);
    out.anchor = a;
    out.origin = point - a;
    out.bodyOffset = side == 0 ? QPoint(0, ah) : side == 2 ? QPoint(ah, 0) : QPoint(0, 0);
    return out;
}

}  // namespace html_tip
