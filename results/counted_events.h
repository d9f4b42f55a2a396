#pragma once

// Which events of the store a report counts. Every figure of every report
// output counts through here, so that one reviewed night gives one set of
// figures:
// - only events whose middle lies inside an analysis segment count (an event
//   in an excluded stretch, before lights-off or after lights-on is not part
//   of the analysis time, so it is not part of its indices either);
// - an apnea is stored twice by the analyses, once as a generic Apnea and once
//   as its typed OSA/CSA/MSA record; it counts once. A typed record and a
//   generic record over the same stretch are one apnea of the typed kind. An
//   analysis-made record left without its partner was deleted in review (its
//   partner is the half the reviewer removed), so it no longer counts, except
//   on a night whose analysis typed no apnea at all (no effort belt), where
//   the generic records are the apneas. A record the reviewer added alone
//   counts as one apnea.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/event_record.h"

class EventStore;
struct EventMarkCodes;

using AnalysisSegments = std::vector<std::pair<int, int>>;

// True when the event's middle lies inside one of the segments.
bool LiesInSegments(const EventRecord& e, const AnalysisSegments& segments);
std::vector<EventRecord> InSegments(const std::vector<EventRecord>& events, const AnalysisSegments& segments);

// The store's analysis segments for counting: the recording's end does not
// matter here, events lie inside the recording.
AnalysisSegments CountingSegments(const EventStore& store);

struct CountedApneas {
    // Obstructive, central, mixed, and apneas of no type; each apnea once.
    std::array<std::vector<EventRecord>, 4> byKind;
    enum Kind { Obstructive = 0, Central = 1, Mixed = 2, Untyped = 3 };
    int Count() const;
    int Count(Kind k) const { return static_cast<int>(byKind[static_cast<size_t>(k)].size()); }
    // All apneas, in time order.
    std::vector<EventRecord> All() const;
};

// The night's apneas inside the segments (all of them when segments is null).
CountedApneas CountApneas(const EventStore& store, const EventMarkCodes& codes, const AnalysisSegments* segments);

// Which pulse-rate samples a heart-rate figure takes: those within the rates
// a heart beats at and outside the artefact stretches (the exception
// stretches are outside the segments already). Ask in increasing time.
class CleanPulseFilter {
public:
    static constexpr int kLowest = 30, kHighest = 250;
    explicit CleanPulseFilter(const std::vector<EventRecord>& artefacts);
    bool Counts(int64_t ms, int value);

private:
    std::vector<std::pair<int64_t, int64_t>> m_spans;  // merged, in time order
    size_t m_next = 0;
    int64_t m_last = 0;
};
