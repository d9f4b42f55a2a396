#include "analysis/signal_flow.h"

#include <algorithm>
#include <cmath>

namespace vsig {

namespace {

constexpr double kLevelQuantile = 0.25;

double Fraction(int percent) { return 1.0 - std::clamp(percent, 0, 100) / 100.0; }

int64_t Covered(int64_t b, int64_t e, const std::vector<Span>& spans) {
    int64_t c = 0;
    for (const Span& s : spans) {
        if (s.end <= b) continue;
        if (s.begin >= e) break;
        c += std::min(e, s.end) - std::max(b, s.begin);
    }
    return c;
}

bool Overlaps(const Span& a, const Span& b) { return a.begin < b.end && b.begin < a.end; }

// The first desaturation that begins within the event or within Delay
// seconds of its end.
const DesatRef* AssociatedDesat(int64_t beginMs, int64_t endMs, const std::vector<DesatRef>& desats,
                                int delaySec) {
    const int64_t last = endMs + static_cast<int64_t>(delaySec) * 1000;
    for (const DesatRef& d : desats)
        if (d.beginMs >= beginMs && d.beginMs <= last) return &d;
    return nullptr;
}

}  // namespace

std::vector<Span> Intersect(const std::vector<Span>& a, const std::vector<Span>& b) {
    std::vector<Span> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int64_t lo = std::max(a[i].begin, b[j].begin), hi = std::min(a[i].end, b[j].end);
        if (lo < hi) out.push_back({lo, hi});
        if (a[i].end < b[j].end)
            ++i;
        else
            ++j;
    }
    return out;
}

std::vector<Span> AbsentEffortSpans(const BreathingTrace& belt, const FlowSettings& s) {
    std::vector<Span> out;
    if (belt.rate <= 0) return out;
    // Over about two seconds rather than the breath envelope, whose window is
    // longer than the central part of a short mixed apnea. Two seconds of
    // breathing hold well over a third of a breath's power whatever the
    // phase; absent effort holds only the noise floor, which is taken out.
    const double level = Fraction(s.ApneaThres);
    const int half = std::max(1, static_cast<int>(std::lround(belt.rate)));
    Track<float> sq(belt.x.size());
    for (size_t i = 0; i < sq.size(); ++i) sq[i] = belt.x[i] * belt.x[i];
    Track<float> power(sq.size());
    MovingAverage(sq.data(), sq.size(), half, power.data());
    sq = Track<float>();
    Track<uint8_t> flat(belt.x.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        const double amp = std::sqrt(2.0 * std::max(0.0f, power[i] - belt.noise));
        flat[i] = belt.usable[i] && amp <= level * belt.base[i];
    }
    const int64_t n = static_cast<int64_t>(flat.size());
    const double minLen = 0.25 * s.AMinTime * belt.rate;
    std::vector<Span> runs;
    for (Span r : Runs(flat.data(), flat.size())) {
        // The window reaches the breaths either side: give the run its own length.
        r.begin = std::max<int64_t>(0, r.begin - half);
        r.end = std::min<int64_t>(n, r.end + half);
        if (!runs.empty() && r.begin <= runs.back().end)
            runs.back().end = r.end;
        else
            runs.push_back(r);
    }
    for (const Span& r : runs)
        if (static_cast<double>(r.length()) >= minLen) out.push_back({belt.ToMs(r.begin), belt.ToMs(r.end)});
    return out;
}

std::vector<Span> UnusableSpansMs(const BreathingTrace& t) {
    Track<uint8_t> unusable(t.usable.size());
    for (size_t i = 0; i < unusable.size(); ++i) unusable[i] = !t.usable[i];
    std::vector<Span> out;
    for (const Span& r : Runs(unusable.data(), unusable.size())) out.push_back({t.ToMs(r.begin), t.ToMs(r.end)});
    return out;
}

std::vector<Span> UnusableBeltSpans(const BreathingTrace& belt, const FlowSettings& s) {
    std::vector<Span> out = UnusableSpansMs(belt);
    for (const Span& a : AbsentEffortSpans(belt, s))
        if (a.length() > static_cast<int64_t>(s.AMaxTime) * 1000) out.push_back(a);
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::vector<Span> merged;
    for (const Span& a : out) {
        if (!merged.empty() && a.begin <= merged.back().end)
            merged.back().end = std::max(merged.back().end, a.end);
        else
            merged.push_back(a);
    }
    return merged;
}

ApneaType TypeApnea(int64_t beginMs, int64_t endMs, const std::vector<Span>& absent) {
    const int64_t len = endMs - beginMs;
    if (len <= 0) return ApneaType::Obstructive;
    const int64_t third = len / 3;
    const double first = third > 0 ? static_cast<double>(Covered(beginMs, beginMs + third, absent)) / third : 0.0;
    const double last = third > 0 ? static_cast<double>(Covered(endMs - third, endMs, absent)) / third : 0.0;
    if (first >= 0.5 && last >= 0.5) return ApneaType::Central;
    if (first >= 0.5) return ApneaType::Mixed;
    return ApneaType::Obstructive;
}

FlowAnalysis AnalyseFlow(const BreathingTrace& flow, const FlowSettings& s, const std::vector<Span>* absent,
                         const std::vector<DesatRef>& desats) {
    FlowAnalysis out;
    if (flow.rate <= 0) return out;
    out.rate = RateOf(flow);

    std::vector<Span> bad;  // working samples
    {
        Track<uint8_t> unusable(flow.usable.size());
        for (size_t i = 0; i < unusable.size(); ++i) unusable[i] = !flow.usable[i];
        bad = Runs(unusable.data(), unusable.size());
    }

    std::vector<Span> apneas;
    for (const Span& r : ReducedSpans(flow, Fraction(s.ApneaThres))) {
        const double sec = static_cast<double>(r.length()) / flow.rate;
        if (sec > s.AMaxTime)
            bad.push_back(r);  // no signal for longer than any apnea: sensor off
        else if (sec >= s.AMinTime)
            apneas.push_back(r);
    }
    std::sort(bad.begin(), bad.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (const Span& b : bad) {
        const Span ms{flow.ToMs(b.begin), flow.ToMs(b.end)};
        if (!out.artefactsMs.empty() && ms.begin <= out.artefactsMs.back().end)
            out.artefactsMs.back().end = std::max(out.artefactsMs.back().end, ms.end);
        else
            out.artefactsMs.push_back(ms);
    }

    // No event starts in airflow that cannot be scored.
    auto startsBad = [&](const Span& r) {
        return std::any_of(bad.begin(), bad.end(), [&](const Span& b) { return r.begin >= b.begin && r.begin < b.end; });
    };
    apneas.erase(std::remove_if(apneas.begin(), apneas.end(), startsBad), apneas.end());
    auto addApnea = [&](const Span& a) {
        RespiratoryEvent e;
        e.apnea = true;
        e.beginMs = flow.ToMs(a.begin);
        e.endMs = flow.ToMs(a.end);
        if (absent) e.type = TypeApnea(e.beginMs, e.endMs, *absent);
        if (s.RelateSpO2)
            if (const DesatRef* d = AssociatedDesat(e.beginMs, e.endMs, desats, s.Delay)) e.lowestSpO2 = d->nadir;
        out.events.push_back(e);
    };
    const double hypopnea = Fraction(s.HypopneanThres), apnea = Fraction(s.ApneaThres);
    const std::vector<Span> reduced = ReducedSpans(flow, hypopnea);
    // The envelope of each window holds noise that the floor's mean does not
    // take out, so an apnea's residue reads above its threshold in many
    // windows: over the reduced stretch as a whole (its lower quartile, away
    // from its edges, where the window still reaches the breathing around
    // it) it does not.
    auto levelOf = [&](const Span& h) {
        std::vector<float> ratio;
        int64_t b = h.begin + flow.half, e = h.end - flow.half;
        if (e - b < flow.half) b = h.begin, e = h.end;
        for (int64_t i = b; i < e; ++i)
            if (flow.base[i] > 0 && flow.env[i] <= hypopnea * flow.base[i]) ratio.push_back(flow.env[i] / flow.base[i]);
        return ratio.empty() ? 1.0 : static_cast<double>(Quantile(std::move(ratio), kLevelQuantile));
    };
    auto apneaSized = [&](const Span& h) {
        const double sec = static_cast<double>(h.length()) / flow.rate;
        return sec >= s.AMinTime && sec <= s.AMaxTime;
    };
    for (const Span& a : apneas) addApnea(a);

    for (const Span& h : reduced) {
        const double sec = static_cast<double>(h.length()) / flow.rate;
        if (sec < s.HMinTime || sec > s.HMaxTime) continue;
        if (std::any_of(apneas.begin(), apneas.end(), [&](const Span& a) { return Overlaps(a, h); })) continue;
        if (std::any_of(bad.begin(), bad.end(), [&](const Span& b) { return Overlaps(b, h); })) continue;
        if (apneaSized(h) && levelOf(h) <= apnea) {
            addApnea(h);
            continue;
        }
        RespiratoryEvent e;
        e.beginMs = flow.ToMs(h.begin);
        e.endMs = flow.ToMs(h.end);
        if (s.RelateSpO2) {
            const DesatRef* d = AssociatedDesat(e.beginMs, e.endMs, desats, s.Delay);
            if (!d) continue;
            e.lowestSpO2 = d->nadir;
        }
        out.events.push_back(e);
    }
    std::sort(out.events.begin(), out.events.end(),
              [](const RespiratoryEvent& a, const RespiratoryEvent& b) { return a.beginMs < b.beginMs; });
    return out;
}

}  // namespace vsig
