#pragma once

// Pulse-rate statistics from the oximeter's pulse channel, and heart rate from
// R peaks of the ECG.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/signal_breathing.h"

namespace vsig {

struct PulseAnalysis {
    bool valid = false;  // false when no sample lies in the physiological range
    double mean = 0;
    int maximum = 0;
    int64_t maximumMs = 0;
    int minimum = 0;
    int64_t minimumMs = 0;
    std::vector<Span> invalidMs;  // dropout codes (outside 20..300)
};

// Pulse samples are beats per minute; values outside 20..300 are dropout
// codes. The extremes are those of a five-second median, so a single spike
// does not become the night's maximum.
PulseAnalysis AnalysePulse(const int16_t* samples, size_t count, double rate);

// Thresholds, with the names of the heart-rate parameter record.
struct HeartSettings {
    int Arrhy = 20;        // RR change against the local median, percent, that marks an irregular beat
    int Artefact = 220;    // heart rates above this, per minute, are detection faults
    int MaxDuration = 60;  // longest acceleration/deceleration, seconds
    int MinDuration = 10;  // shortest, seconds
    int MinChange = 10;    // beats per minute above/below the baseline
};

enum class HeartEventKind { Acceleration, Deceleration, Arrhythmia };

struct HeartEvent {
    HeartEventKind kind = HeartEventKind::Acceleration;
    int64_t beginMs = 0;
    int64_t endMs = 0;
    int parameter = 0;  // peak or lowest rate for changes, percent deviation for irregular beats
};

struct HeartAnalysis {
    std::vector<int64_t> rPeaks;  // sample indices
    std::vector<Span> artefactsMs;  // ECG spoilt by movement: no beat counted there
    std::vector<Span> doubtfulMs;   // heart rate far from the pulse: not counted either
    std::vector<HeartEvent> events;
    bool valid = false;
    double mean = 0;  // mean of 60/RR over the valid intervals
    int maximum = 0, minimum = 0, average = 0;
    int64_t maximumIndex = 0, minimumIndex = 0;  // samples of the ECG
    int validIntervals = 0;
    int sdnnMs = 0;
    bool stopped = false;

    // The heart-rate result file: eleven little-endian int32: beats,
    // accelerations, decelerations, irregular beats, maximum, minimum, sample
    // of the maximum, sample of the minimum, average, valid intervals, SDNN in ms.
    std::vector<char> ResultFileBytes() const;
};

// R peaks of an ECG. The night is worked on in segments of a quarter of an
// hour (with context either side), side by side, so memory does not grow
// with the night; the peaks are those of the night worked on whole.
std::vector<int64_t> DetectRPeaks(const int16_t* samples, size_t count, double rate, const StopFn& stop = {});
// The same in segments of about that many seconds.
std::vector<int64_t> DetectRPeaks(const int16_t* samples, size_t count, double rate, double segmentSeconds,
                                  const StopFn& stop = {});

// The oximeter's pulse beside the ECG (beats per minute, dropout codes
// outside 20..300).
struct PulseTrace {
    const int16_t* samples = nullptr;
    size_t count = 0;
    double rate = 0;
};

// Heart rate from the clean beats only: beats in movement artefacts, and
// intervals whose rate is far from the running median of the clean ones, are
// left out; with a pulse, so is a stretch where the heart rate stays far
// from it.
HeartAnalysis AnalyseHeart(const int16_t* samples, size_t count, double rate, const HeartSettings& s,
                           const StopFn& stop = {}, const PulseTrace& pulse = {});

// Seconds of an ECG spoilt by a movement artefact: a broadband burst keeps
// the sample-to-sample change high through most of a second, where a clean
// ECG changes fast only within its QRS complexes.
std::vector<uint8_t> EcgArtefactSeconds(const int16_t* samples, size_t count, double rate);

// Mean of 60 / RR over the plausible intervals (0.25 s .. 2.5 s) of a peak
// list; 0 when there are none. Used both for detected and for true peaks.
double MeanHeartRate(const std::vector<int64_t>& peaks, double rate);

}  // namespace vsig
