#pragma once

// Runs a blocking exchange with a recorder on a worker thread while the
// interface keeps processing its events, and gives its result. The caller's
// window should be disabled meanwhile, so the user cannot start a second one.

#include "cases/recorder_exchanges.h"

int RunRecorderWork(RecorderTask::Work work);
