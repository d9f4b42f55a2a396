#pragma once

// Breathing traces (airflow, thorax and abdomen effort): a detrended copy at a
// working rate of about 5 Hz, its amplitude envelope, the pre-event baseline
// amplitude, the unusable spans and the breaths. The airflow and effort
// analyses build on it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/signal_dsp.h"
#include "analysis/signal_scratch.h"

namespace vsig {

using StopFn = std::function<bool()>;

struct BreathingTrace {
    double rate = 0;              // working rate (samples per second)
    double sourceRate = 0;        // rate of the channel
    int64_t sourceCount = 0;      // samples of the channel
    Track<float> x;               // detrended signal
    Track<float> env;             // breath amplitude over about one breath, noise floor taken out
    float noise = 0;              // power of the noise floor in x
    Track<float> base;            // baseline amplitude of normal breathing before each sample
    Track<uint8_t> usable;        // 0 in movement artefacts, clipped and flat (saturated, absent) stretches
    int half = 1;                 // envelope half window, working samples
    double periodSec = 4.0;       // typical breath period
    std::vector<int64_t> breaths; // onset of every breath, working samples

    double seconds() const { return rate > 0 ? static_cast<double>(x.size()) / rate : 0.0; }
    int64_t ToMs(int64_t index) const { return IndexToMs(static_cast<double>(index), rate); }
};

// Builds the trace; returns an empty trace (rate 0) when `stop` asks to stop.
BreathingTrace TraceBreathing(const int16_t* samples, size_t count, double rate, const StopFn& stop = {});

// Spans (working samples) where the envelope stays at or below `fraction` of
// the baseline, each widened by the part of the envelope window that reaches
// outside the event, so that it measures the reduced breathing itself;
// clipped to the trace and to its usable part.
std::vector<Span> ReducedSpans(const BreathingTrace& t, double fraction);

// The breathing rate file content of a trace: mean breaths per minute over the
// usable time, the breath count, and one rate per second (0 where no breath).
struct BreathingRate {
    float meanPerMinute = 0;
    int32_t count = 0;
    std::vector<int16_t> perSecond;
};
BreathingRate RateOf(const BreathingTrace& t);

// Serialises a breathing rate as the ".wave" file: int32 mean breaths per
// minute (rounded), int32 breath count, then the per-second rates as int16
// (little-endian).
std::vector<char> WaveFileBytes(const BreathingRate& r);

}  // namespace vsig
