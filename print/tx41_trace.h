#pragma once

// Trace lines of the TX41 report (thresholds, marker offsets, the recording
// length): off unless QT_LOGGING_RULES turns "vantorix.print.tx41" on.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTx41Report)
