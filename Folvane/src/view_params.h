#pragma once

// The library's view record, to which every control points.

namespace folvane {

enum ViewUpdate : int {
    kViewReplace = 0x08,        // re-place the controls
    kViewScreenGeometry = 0x10  // recompute screen geometry
};

struct ViewParams {
    int UpdateFlags = 0;
    int MeasureUnit = 0;         // pen widths scale by PenWidthFactor for units 2 to 5
    double PenWidthFactor = 1.0;
    double PixelsPerMm = 1.0;
    double Zoom = 1.0;
};

}  // namespace folvane
