#pragma once

// Stretches of the recording that cannot be scored, gathered channel by
// channel from the analyses of one processing (each from its own thread) and
// merged into the case's exception events: one event per stretch of the
// night, its Param the channels it holds (the bits below), so the time they
// cover is counted once however many channels fail together.

#include <cstdint>
#include <mutex>
#include <vector>

#include "analysis/signal_dsp.h"

enum InvalidChannel : int32_t {
    kInvalidFlow = 1,
    kInvalidThorax = 2,
    kInvalidAbdomen = 4,
    kInvalidSpO2 = 8,
    kInvalidPulse = 16,
    kInvalidEcg = 32,        // artefacts of the ECG
    kInvalidHeartRate = 64,  // heart rate far from the pulse: doubtful
};

struct InvalidStretch {
    int64_t beginMs = 0;
    int64_t endMs = 0;
    int32_t channels = 0;  // InvalidChannel bits
};

class InvalidStretches {
public:
    void Add(int32_t channel, const std::vector<vsig::Span>& spansMs);
    std::vector<InvalidStretch> Merged() const;

private:
    mutable std::mutex m_mutex;
    std::vector<InvalidStretch> m_all;
};

// Union of the stretches (sorted, touching ones joined, channels or-ed).
std::vector<InvalidStretch> MergeInvalidStretches(std::vector<InvalidStretch> all);

// Leaves out the stretches shorter than shortestMs that lie within edgeMs of
// the begin or end of a scored event: a few seconds at the edge of an event
// belong to the event, not to bad data.
std::vector<InvalidStretch> DropShortAtEventEdges(const std::vector<InvalidStretch>& stretches,
                                                  const std::vector<vsig::Span>& eventsMs, int64_t shortestMs,
                                                  int64_t edgeMs);
