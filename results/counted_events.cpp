#include "results/counted_events.h"

#include <algorithm>
#include <limits>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"

bool LiesInSegments(const EventRecord& e, const AnalysisSegments& segments) {
    const int64_t middle = (static_cast<int64_t>(e.Begin) + e.End) / 2;
    for (const auto& s : segments)
        if (middle >= s.first && middle < s.second) return true;
    return false;
}

std::vector<EventRecord> InSegments(const std::vector<EventRecord>& events, const AnalysisSegments& segments) {
    std::vector<EventRecord> out;
    out.reserve(events.size());
    for (const EventRecord& e : events)
        if (LiesInSegments(e, segments)) out.push_back(e);
    return out;
}

AnalysisSegments CountingSegments(const EventStore& store) {
    AnalysisSegments out;
    store.GetAnalysisPeriod(out, 0, std::numeric_limits<int32_t>::max());
    return out;
}

int CountedApneas::Count() const {
    int n = 0;
    for (const auto& v : byKind) n += static_cast<int>(v.size());
    return n;
}

std::vector<EventRecord> CountedApneas::All() const {
    std::vector<EventRecord> out;
    for (const auto& v : byKind) out.insert(out.end(), v.begin(), v.end());
    std::stable_sort(out.begin(), out.end(), [](const EventRecord& a, const EventRecord& b) { return a.Begin < b.Begin; });
    return out;
}

namespace {

int64_t Overlap(const EventRecord& a, const EventRecord& b) {
    return std::min<int64_t>(a.End, b.End) - std::max<int64_t>(a.Begin, b.Begin);
}

}  // namespace

CountedApneas CountApneas(const EventStore& store, const EventMarkCodes& codes, const AnalysisSegments* segments) {
    struct Typed {
        EventRecord e;
        int kind;
    };
    std::vector<Typed> typed;
    const int kinds[3] = {codes.OSA, codes.CSA, codes.MSA};
    for (int k = 0; k < 3; ++k) {
        std::vector<EventRecord> list;
        store.GetEventsOfType(list, kinds[k]);
        for (const EventRecord& e : list) typed.push_back({e, k});
    }
    std::vector<EventRecord> generic;
    store.GetEventsOfType(generic, codes.Apnea);
    std::sort(typed.begin(), typed.end(), [](const Typed& a, const Typed& b) { return a.e.Begin < b.e.Begin; });
    std::sort(generic.begin(), generic.end(), [](const EventRecord& a, const EventRecord& b) { return a.Begin < b.Begin; });
    const bool typedNight = !typed.empty();

    CountedApneas out;
    auto keep = [&](const EventRecord& e, int kind) {
        if (!segments || LiesInSegments(e, *segments)) out.byKind[static_cast<size_t>(kind)].push_back(e);
    };
    // Each typed record takes the generic record it overlaps most (the same
    // stretch first); records sorted by begin, so the search window is short.
    std::vector<uint8_t> used(generic.size(), 0);
    size_t first = 0;
    for (const Typed& t : typed) {
        while (first < generic.size() && generic[first].End < t.e.Begin) ++first;
        size_t best = generic.size();
        int64_t bestOverlap = 0;
        for (size_t j = first; j < generic.size() && generic[j].Begin <= t.e.End; ++j) {
            if (used[j]) continue;
            const EventRecord& g = generic[j];
            const bool same = g.Begin == t.e.Begin && g.End == t.e.End;
            const int64_t ov = same ? std::numeric_limits<int64_t>::max() : Overlap(g, t.e);
            if (ov > bestOverlap) {
                best = j;
                bestOverlap = ov;
            }
        }
        if (best < generic.size()) {
            used[best] = 1;
            keep(t.e, t.kind);
        } else if (t.e.Flag == 0) {
            keep(t.e, t.kind);
        }
    }
    for (size_t j = 0; j < generic.size(); ++j) {
        if (used[j]) continue;
        if (!typedNight || generic[j].Flag == 0) keep(generic[j], CountedApneas::Untyped);
    }
    return out;
}

CleanPulseFilter::CleanPulseFilter(const std::vector<EventRecord>& artefacts) {
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const EventRecord& e : artefacts)
        if (e.End > e.Begin) spans.emplace_back(e.Begin, e.End);
    std::sort(spans.begin(), spans.end());
    for (const auto& s : spans) {
        if (!m_spans.empty() && s.first <= m_spans.back().second)
            m_spans.back().second = std::max(m_spans.back().second, s.second);
        else
            m_spans.push_back(s);
    }
}

bool CleanPulseFilter::Counts(int64_t ms, int value) {
    if (value < kLowest || value > kHighest) return false;
    if (ms < m_last) m_next = 0;  // asked out of order: search from the start
    m_last = ms;
    while (m_next < m_spans.size() && m_spans[m_next].second <= ms) ++m_next;
    return !(m_next < m_spans.size() && ms >= m_spans[m_next].first);
}
