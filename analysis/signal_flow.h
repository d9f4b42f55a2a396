#pragma once

// Respiratory event scoring: apneas (typed by effort) and hypopneas from the
// airflow, spans of absent effort from the thorax and abdomen belts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/signal_breathing.h"

namespace vsig {

// Thresholds, with the names of the airflow parameter record: drops in percent
// of the pre-event baseline amplitude, times in seconds.
struct FlowSettings {
    int ApneaThres = 90;
    int AMinTime = 10;
    int AMaxTime = 120;
    int HypopneanThres = 30;
    int HMinTime = 10;
    int HMaxTime = 120;
    int RelateSpO2 = 1;
    int Delay = 30;
};

enum class ApneaType { Unknown, Obstructive, Central, Mixed };

struct RespiratoryEvent {
    int64_t beginMs = 0;
    int64_t endMs = 0;
    bool apnea = false;
    ApneaType type = ApneaType::Unknown;  // apneas with effort channels only
    int lowestSpO2 = 0;                   // nadir of the associated desaturation, 0 when none
};

// A desaturation as the airflow scoring needs it.
struct DesatRef {
    int64_t beginMs = 0;
    int64_t endMs = 0;
    int nadir = 0;
};

struct FlowAnalysis {
    std::vector<RespiratoryEvent> events;
    std::vector<Span> artefactsMs;  // unusable airflow
    BreathingRate rate;
    bool stopped = false;
};

// Spans (ms) of absent effort on one belt: the belt stays within
// (100 - ApneaThres) % of its baseline amplitude for at least a quarter of
// AMinTime (the central part of a mixed apnea can be that short).
std::vector<Span> AbsentEffortSpans(const BreathingTrace& belt, const FlowSettings& s);

// Scores the airflow. `absentEffortMs` holds the spans where every recorded
// belt shows absent effort; null when no effort channel was recorded (the
// apneas then stay untyped). `desats` may be empty.
FlowAnalysis AnalyseFlow(const BreathingTrace& flow, const FlowSettings& s, const std::vector<Span>* absentEffortMs,
                         const std::vector<DesatRef>& desats);

// The spans (ms) covered by both lists.
std::vector<Span> Intersect(const std::vector<Span>& a, const std::vector<Span>& b);

// Type of an apnea [beginMs, endMs) from the absent-effort spans.
ApneaType TypeApnea(int64_t beginMs, int64_t endMs, const std::vector<Span>& absentEffortMs);

// Spans (ms, sorted) a belt cannot be scored in: its unusable stretches
// (movement, held or clipped) and effort absent for longer than AMaxTime
// (the belt is off).
std::vector<Span> UnusableBeltSpans(const BreathingTrace& belt, const FlowSettings& s);

// Spans of unusable samples of a trace, in ms.
std::vector<Span> UnusableSpansMs(const BreathingTrace& t);

}  // namespace vsig
