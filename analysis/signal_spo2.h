#pragma once

// Oxygen desaturation detection over an SpO2 channel (percent per sample).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/signal_dsp.h"

namespace vsig {

// Thresholds of the desaturation scan, with the names of the SpO2 parameter
// record. Times in seconds, values in percent points.
struct DesatSettings {
    int MaxTime = 120;     // longest onset-to-nadir span
    int MinTime = 3;       // shortest onset-to-nadir span
    int Desaturation = 3;  // smallest drop from the baseline
    int MaxDrop = 4;       // fastest physiological change per second
    int MinSpO2 = 50;      // valid range, both inclusive
    int MaxSpO2 = 100;
    int SwingInd = 1;      // rise above the nadir that ends a desaturation
};

struct DesatEvent {
    int64_t beginMs = 0;  // onset
    int64_t endMs = 0;    // nadir
    int drop = 0;         // onset value minus nadir value
    int nadir = 0;        // SpO2 at the nadir
};

struct SpO2Analysis {
    std::vector<DesatEvent> desaturations;
    bool hasMinimum = false;  // false when no sample is valid
    int minimum = 0;
    int64_t minimumMs = 0;
    std::vector<Span> artefactsMs;  // unusable spans, in ms
};

SpO2Analysis AnalyseSpO2(const int16_t* samples, size_t count, double rate, const DesatSettings& settings);

}  // namespace vsig
