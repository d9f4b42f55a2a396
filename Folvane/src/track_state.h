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

void SetModified();
bool IsModified();
void ClearModified();

// Back to the state of a freshly loaded library (tracking and modified flag).
void ResetTrackState();

}  // namespace folvane
