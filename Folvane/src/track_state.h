#pragma once

// The mouse-tracking state and the modified flag. Both are process-wide:
// every report library object of the process shares them.

#include <QPoint>
#include <QString>

#include <cstdint>

namespace folvane {

enum DragMode : std::uint8_t {
    kDragTopLeft = 0x01,
    kDragTopRight = 0x02,
    kDragBottomLeft = 0x04,
    kDragBottomRight = 0x08,
    kDragHLine = 0x10,   // on a grid's horizontal line
    kDragVLine = 0x20,   // on a grid's vertical line
    kDragMove = 0x40,    // inside a selected control away from its handles
    kDragSelect = 0x80,  // on the control or its handles
};

struct TrackState {
    int CtrlType = 0;
    int ID = 0;
    QString Name;
    std::uint8_t DragMode = 0;
    QPoint PtPress, PtLast, PtNow;
};

TrackState& Tracking();

// What the library keeps of the mouse between calls; every point is (-2, -2)
// while no button is down.
struct MouseState {
    int Tracking = 0;
    int Flags = 0;
    QPoint Press{-2, -2}, Release{-2, -2}, Current{-2, -2}, Previous{-2, -2};
};

MouseState& Mouse();

void SetModified();
bool IsModified();
void ClearModified();

// Back to the state of a freshly loaded library (tracking and modified flag).
void ResetTrackState();

}  // namespace folvane
