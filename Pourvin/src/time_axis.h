#pragma once

// The time axis of the trend charts: ticks at whole hours, minutes or seconds
// of the night (about seven of them), and their labels.

#include <QDateTime>
#include <QStringList>

namespace pourvin {

struct TimeAxis {
    double firstTick = 0.0;  // seconds from the recording begin
    double step = 0.0;       // seconds
    int tickCount = 0;
    bool twoLabels = false;  // a short recording: only its begin and its end
    QStringList labels;
};

// Begin and end as recorded (local clock times, no zone); an invalid date or
// an end not after the begin gives no ticks and no labels.
TimeAxis BuildTimeAxis(const QDateTime& begin, const QDateTime& end);

}  // namespace pourvin
