#pragma once

// The heart-rate line (QEL320, PSG: from "HR.res") and the pulse-rate line
// (QEL310: from "Pulse.res") of the QEL report's first page: a framed strip
// with a title and the highest rate with its time, the lowest with its time,
// and the mean.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/gdi/dc.h"
#include "print/qel_page_items.h"
#include "results/result_cache_files.h"

// The figures of "HR.res" the line shows (the file holds eleven ints).
struct QelHeartRateFile {
    int32_t values[11] = {};
    int32_t Maximum() const { return values[4]; }
    int32_t Minimum() const { return values[5]; }
    uint32_t MaximumIndex() const { return static_cast<uint32_t>(values[6]); }
    uint32_t MinimumIndex() const { return static_cast<uint32_t>(values[7]); }
    int32_t Average() const { return values[8]; }
};

// The first 44 bytes of the file into a zeroed record; bytes the file lacks
// stay zero. False when it does not open.
bool ReadHeartRateFile(const QString& path, QelHeartRateFile* out);

// The clock time of a sample index of a channel of that rate after the
// recording begin, "<day>d<hh:mm:ss>", to the nearest second. Empty for a
// rate of 0 or less: there is no time to give.
QString SampleIndexTimeText(const QDateTime& begin, uint32_t index, int samplesPerSecond);

// title, then highest, its time, lowest, its time, mean.
struct QelRateLine {
    QString title;
    QString maximum, maximumTime, minimum, minimumTime, average;
};

// pulseLayout: the third item sits where the pulse-rate line has it.
QelPageItems LayoutQelRateLine(const QelRateLine& line, const platform::CRect& box, bool pulseLayout);

// The heart-rate line from "<case folder>res/HR.res", times from the Ecg
// channel's rate and the recording begin.
QelRateLine HeartRateLine(const QString& caseFolder, const QDateTime& recordBegin, int ecgSamplesPerSecond);
// The pulse-rate line from "<case folder>res/Pulse.res" into *record (a file
// that does not open leaves it as it was); the heart-rate title when the model
// word is exactly "QEL320".
QelRateLine PulseRateLine(const QString& caseFolder, const QString& project, QelPulseResult* record);
