#pragma once

namespace platform {

// A rectangle with exclusive right and bottom edges, as the stored layouts and
// the drawing code count them (width = right - left).
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
