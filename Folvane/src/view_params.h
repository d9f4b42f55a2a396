#pragma once

// The library's view record, to which every control points. SetViewParams
// takes the same layout: the flags word says which fields count and becomes
// the pending-update word.

#include <cstdint>

namespace folvane {

enum ViewUpdate : int {
    kViewMode = 0x01,
    kViewRealParam = 0x02,
    kViewOrigin = 0x04,         // re-place the pages one below the other
    kViewReplace = 0x08,        // device scale: recompute page pixels
    kViewScreenGeometry = 0x10, // zoom: recompute view pixels
    kViewIntParam = 0x20,
    kViewClip = 0x40,
    kViewPhysOffset = 0x100,
    kViewScaleRatio = 0x200,
    kViewCache = 0x400,
};

// 25.4 / 96: the device-scale ratio per pixel-per-millimetre.
constexpr double kScaleRatioPerPixelMm = 0.2645833333333333;
// 96 / 25.4: the screen's pixels per millimetre.
constexpr double kScreenPixelsPerMm = 3.7795275590551185;

struct ViewParams {
    int UpdateFlags = 0;
    int MeasureUnit = 0;  // the drawing mode: 0, 1 screen; 2 to 5 output (printing uses 3)
    double RealParam = 0.0;
    int IntParam = 0;
    int OriginX = 0, OriginY = 0;
    double PixelsPerMmH = 1.0;
    double PixelsPerMm = 1.0;  // vertical; used for both axes
    double Zoom = 1.0;
    int ClipX = 0, ClipY = 0, ClipWidth = 0, ClipHeight = 0;
    int PhysOffsetX = 0, PhysOffsetY = 0;
    double PenWidthFactor = 1.0;  // the device-scale ratio; pens scale by it in modes 2 to 5
    int CacheSwitch = 0;
    std::uint32_t BackColour = 0xC0C0C0;
};

}  // namespace folvane
