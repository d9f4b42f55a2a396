#pragma once

// The simulated serial recorder (tests/platform/pty_recorder.h) with the
// serial link's options for an exchange with it.

#include <QDateTime>

#include "cases/recorder_serial_link.h"
#include "tests/platform/pty_recorder.h"

namespace vtest {

// Link options for an exchange with the simulator: its tty, short time-outs,
// the clock at Saturday 2026-12-05 14:03:09 and no real pauses.
inline SerialLinkOptions PtyLinkOptions(const PtyRecorder& sim, int timeoutMs) {
    SerialLinkOptions o;
    o.device = sim.SlavePath();
    o.timeouts = {timeoutMs, timeoutMs, timeoutMs, timeoutMs, timeoutMs};
    o.timing.now = [] { return QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9)); };
    o.timing.sleepMs = [](int) {};
    return o;
}

}  // namespace vtest
