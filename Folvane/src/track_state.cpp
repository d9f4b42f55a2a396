#include "Folvane/src/track_state.h"

namespace folvane {

namespace {
TrackState g_trackState;
MouseState g_mouse;
int g_nModified = 0;
}  // namespace

TrackState& Tracking() { return g_trackState; }
MouseState& Mouse() { return g_mouse; }

void SetModified() { g_nModified = 1; }
bool IsModified() { return g_nModified != 0; }
void ClearModified() { g_nModified = 0; }

void ResetTrackState() {
    g_trackState = TrackState{};
    g_mouse = MouseState{};
    g_nModified = 0;
}

}  // namespace folvane
