#pragma once

// Snore bursts from the snore microphone, and coarse wake/light-sleep spans
// from eye movement and chin muscle tone.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/signal_dsp.h"

namespace vsig {

// Thresholds, with the names of the snore parameter record: the analysis
// window and the burst lengths in milliseconds; a window is loud when its
// level is at least Ratio times the quiet background.
struct SnoreSettings {
    int AnaWindow = 100;
    int MaxDuration = 3000;
    int MinDuration = 300;
    int Ratio = 3;
};

// Snore bursts, in ms.
std::vector<Span> DetectSnores(const int16_t* samples, size_t count, double rate, const SnoreSettings& s);

enum class SleepStage { S0, S1, S2 };

struct StageSpan {
    SleepStage stage = SleepStage::S2;
    int64_t beginMs = 0;
    int64_t endMs = 0;
};

// Level of an epoch: the 95th percentile of the magnitude of its samples
// (taken about their mean), found by sorting the samples by magnitude.
using MagnitudeSort = void (*)(int16_t* samples, int first, int last, int32_t* parallel);
double EpochLevel(const int16_t* samples, size_t count, MagnitudeSort sort);

// 30-second epochs staged from the levels of the eye-movement and chin
// channels: wake (S0) where either level is well above the night's usual,
// light sleep (S1) where eye movement alone is raised, S2 otherwise. Either
// channel may be missing (null or empty). Consecutive epochs of one stage
// form one span.
std::vector<StageSpan> StageEpochs(const int16_t* eog, size_t eogCount, double eogRate, const int16_t* emg,
                                   size_t emgCount, double emgRate, MagnitudeSort sort);

}  // namespace vsig
