#include "analysis/invalid_stretches.h"

#include <algorithm>

void InvalidStretches::Add(int32_t channel, const std::vector<vsig::Span>& spansMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const vsig::Span& s : spansMs)
        if (s.end > s.begin) m_all.push_back({s.begin, s.end, channel});
}

std::vector<InvalidStretch> InvalidStretches::Merged() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return MergeInvalidStretches(m_all);
}

std::vector<InvalidStretch> MergeInvalidStretches(std::vector<InvalidStretch> all) {
    std::sort(all.begin(), all.end(), [](const InvalidStretch& a, const InvalidStretch& b) { return a.beginMs < b.beginMs; });
    std::vector<InvalidStretch> out;
    for (const InvalidStretch& s : all) {
        if (s.endMs <= s.beginMs) continue;
        if (!out.empty() && s.beginMs <= out.back().endMs) {
            out.back().endMs = std::max(out.back().endMs, s.endMs);
            out.back().channels |= s.channels;
        } else {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<InvalidStretch> DropShortAtEventEdges(const std::vector<InvalidStretch>& stretches,
                                                  const std::vector<vsig::Span>& events, int64_t shortestMs,
                                                  int64_t edgeMs) {
    std::vector<InvalidStretch> out;
    for (const InvalidStretch& s : stretches) {
        bool atEdge = false;
        if (s.endMs - s.beginMs < shortestMs)
            for (const vsig::Span& e : events)
                for (int64_t edge : {e.begin, e.end})
                    if (s.beginMs <= edge + edgeMs && s.endMs >= edge - edgeMs) atEdge = true;
        if (!atEdge) out.push_back(s);
    }
    return out;
}
