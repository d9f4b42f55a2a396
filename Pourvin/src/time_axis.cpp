#include "Pourvin/src/time_axis.h"

#include <cmath>

namespace pourvin {

namespace {

constexpr int kTargetTicks = 7;
constexpr int kSteps[] = {0, 20, 30, 60, 120, 180, 300, 600, 1200, 1800, 3600};

QString DateTimeText(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    return QString::asprintf("%d/%d/%d %02d:%02d:%02d", d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second());
}

void TwoLabels(TimeAxis& axis, const QDateTime& begin, const QDateTime& end, qint64 n) {
    axis.twoLabels = true;
    axis.step = static_cast<double>(n);
    axis.firstTick = 0.0;
    axis.tickCount = 2;
    const QTime e = end.time();
    axis.labels = {DateTimeText(begin), QString::asprintf("%02d:%02d:%02d", e.hour(), e.minute(), e.second())};
}

}  // namespace

TimeAxis BuildTimeAxis(const QDateTime& beginIn, const QDateTime& endIn) {
    TimeAxis axis;
    // Clock arithmetic without zones, so a summer-time change in the night
    // does not move the ticks.
    const QDateTime begin(beginIn.date(), beginIn.time(), Qt::UTC);
    const QDateTime end(endIn.date(), endIn.time(), Qt::UTC);
    if (!beginIn.isValid() || !endIn.isValid() || begin >= end) return axis;
    const qint64 n = begin.secsTo(end);
    const double a = static_cast<double>(n) / kTargetTicks;
    int step = 0;
    for (int s : kSteps)
        if (s <= a) step = s;
    if (a >= 3600) step = 3600;

    QDateTime anchor;
    if (begin.date() != end.date()) {
        anchor = QDateTime(begin.date().addDays(1), QTime(0, 0), Qt::UTC);
    } else if (begin.time().hour() != end.time().hour()) {
        anchor = QDateTime(begin.date(), QTime(begin.time().hour(), 0), Qt::UTC).addSecs(3600);
    } else {
        const QDateTime half(begin.date(), QTime(begin.time().hour(), 30), Qt::UTC);
        if (!(begin <= half && half <= end)) {
            TwoLabels(axis, begin, end, n);
            return axis;
        }
        anchor = half;
    }
    // A recording too short for any step of the table: its begin and end.
    if (step == 0) {
        TwoLabels(axis, begin, end, n);
        return axis;
    }
    while (anchor.addSecs(-step) > begin) anchor = anchor.addSecs(-step);
    axis.step = step;
    axis.firstTick = static_cast<double>(begin.secsTo(anchor));
    const qint64 minutes = anchor.secsTo(end) / 60;
    const int count = static_cast<int>(std::floor(static_cast<double>(minutes) / (step / 60.0) + 1.0));
    axis.tickCount = count;
    for (int i = 0; i < count; ++i) {
        const QTime t = anchor.addSecs(static_cast<qint64>(i) * step).time();
        if (step == 3600)
            axis.labels << QString::asprintf("%02d:00", t.hour());
        else if (step >= 60)
            axis.labels << QString::asprintf("%02d:%02d", t.hour(), t.minute());
        else
            axis.labels << QString::asprintf("%02d:%02d", t.minute(), t.second());
    }
    return axis;
}

}  // namespace pourvin
