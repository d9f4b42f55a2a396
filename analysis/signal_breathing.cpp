#include "analysis/signal_breathing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsig {

namespace {

// Seconds of context for the baseline of normal breathing, and the artefact
// rules: an envelope this many times the baseline is movement, not breathing.
constexpr int kBaselineBeforeSec = 120;
constexpr int kBaselineAfterSec = 10;
constexpr float kMovementFactor = 4.0f;
constexpr int kArtefactPadSec = 2;
constexpr float kReducedForBaseline = 0.7f;
constexpr double kLongestBreathSec = 15.0;

std::vector<int64_t> BreathOnsets(const std::vector<float>& x, const std::vector<float>* base, float fixed,
                                  const std::vector<uint8_t>* usable) {
    std::vector<int64_t> onsets;
    int state = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (usable && !(*usable)[i]) {
            state = 0;
            continue;
        }
        const float h = base ? 0.3f * (*base)[i] : fixed;
        if (h <= 0) continue;
        if (x[i] > h) {
            if (state == -1) onsets.push_back(static_cast<int64_t>(i));
            state = 1;
        } else if (x[i] < -h) {
            state = -1;
        }
    }
    return onsets;
}

}  // namespace

BreathingTrace TraceBreathing(const int16_t* samples, size_t count, double rate, const StopFn& stop) {
    BreathingTrace t;
    t.sourceRate = rate;
    t.sourceCount = static_cast<int64_t>(count);
    if (count == 0 || rate <= 0) return t;
    const int factor = rate >= 10 ? static_cast<int>(std::floor(rate / 5.0)) : 1;
    t.rate = rate / factor;

    const size_t m = (count + factor - 1) / factor;
    std::vector<uint8_t> clipped(m, 0);
    for (size_t i = 0; i < count; ++i)
        if (samples[i] >= 32000 || samples[i] <= -32000) clipped[i / factor] = 1;
    t.x = DecimateMean(samples, count, factor);
    HighPassZeroPhase(t.x, t.rate, 0.05);
    LowPassZeroPhase(t.x, t.rate, std::min(2.0, t.rate * 0.4));
    if (stop && stop()) return {};

    // Typical period, from crossings at a fixed level.
    // Every fourth sample is plenty for the typical excursion.
    std::vector<float> ax;
    ax.reserve(t.x.size() / 4 + 1);
    for (size_t i = 0; i < t.x.size(); i += 4) ax.push_back(std::fabs(t.x[i]));
    const float h0 = 0.4f * Quantile(std::move(ax), 0.5);
    const std::vector<int64_t> first = BreathOnsets(t.x, nullptr, h0, nullptr);
    double longPeriod = t.periodSec;
    if (first.size() >= 3) {
        std::vector<float> d;
        for (size_t k = 1; k < first.size(); ++k) d.push_back(static_cast<float>(first[k] - first[k - 1]));
        t.periodSec = std::clamp(Quantile(d, 0.5) / t.rate, 1.5, 10.0);
        longPeriod = std::clamp(Quantile(d, 0.9) / t.rate, 1.5, 12.0);
    }
    // The window must always hold a whole breath (a crest and a trough), also
    // the slower ones, or the envelope dips between crests.
    t.half = std::max(1, static_cast<int>(std::ceil(0.6 * longPeriod * t.rate)));
    {
        const std::vector<float> mx = SlidingMax(t.x, t.half), mn = SlidingMin(t.x, t.half);
        t.env.resize(t.x.size());
        // The larger excursion, not half the peak-to-peak: it falls only once
        // neither crest nor trough of normal breathing is in the window, so
        // widening a low run by the half window gives the event's own length.
        for (size_t i = 0; i < t.env.size(); ++i) t.env[i] = std::max(mx[i], -mn[i]);
    }
    if (stop && stop()) return {};

    // Baseline per second: the median envelope of the breathing before each
    // second, leaving out artefacts and stretches of reduced breathing.
    const int perSec = std::max(1, static_cast<int>(std::lround(t.rate)));
    std::vector<float> env1 = DecimateMean(t.env.data(), t.env.size(), perSec);
    const size_t secs = env1.size();
    const float median = Quantile(env1, 0.5);
    const float hi = std::max(1e-3f, Quantile(env1, 0.99) * 2.0f);
    std::vector<uint8_t> all(secs, 1);
    const std::vector<float> base1 = RollingQuantile(env1, all, kBaselineBeforeSec, kBaselineAfterSec, 0.5, 0.0f,
                                                     hi, 512, 20, median);
    std::vector<uint8_t> artefact(secs, 0);
    for (size_t s = 0; s < secs; ++s) {
        bool bad = env1[s] > kMovementFactor * base1[s] && base1[s] > 0;
        for (size_t i = s * perSec; i < std::min(m, (s + 1) * perSec); ++i) bad = bad || clipped[i];
        if (!bad) continue;
        const size_t b = s >= static_cast<size_t>(kArtefactPadSec) ? s - kArtefactPadSec : 0;
        const size_t e = std::min(secs, s + kArtefactPadSec + 1);
        std::fill(artefact.begin() + b, artefact.begin() + e, uint8_t{1});
    }
    std::vector<uint8_t> mask(secs);
    for (size_t s = 0; s < secs; ++s) mask[s] = !artefact[s] && env1[s] >= kReducedForBaseline * base1[s];
    const std::vector<float> base2 =
        RollingQuantile(env1, mask, kBaselineBeforeSec, kBaselineAfterSec, 0.5, 0.0f, hi, 512, 20, median);
    t.base.resize(t.x.size());
    t.usable.resize(t.x.size());
    for (size_t i = 0; i < t.x.size(); ++i) {
        const size_t s = std::min(secs - 1, i / perSec);
        t.base[i] = base2[s];
        t.usable[i] = !artefact[s];
    }
    t.breaths = BreathOnsets(t.x, &t.base, 0, &t.usable);
    return t;
}

std::vector<Span> ReducedSpans(const BreathingTrace& t, double fraction) {
    const int64_t n = static_cast<int64_t>(t.x.size());
    std::vector<uint8_t> low(t.x.size());
    for (int64_t i = 0; i < n; ++i) low[i] = t.usable[i] && t.env[i] <= fraction * t.base[i];
    std::vector<Span> out;
    for (Span s : Runs(low)) {
        s.begin = std::max<int64_t>(0, s.begin - t.half);
        s.end = std::min<int64_t>(n, s.end + t.half);
        if (!out.empty() && s.begin <= out.back().end)
            out.back().end = std::max(out.back().end, s.end);
        else
            out.push_back(s);
    }
    return out;
}

BreathingRate RateOf(const BreathingTrace& t) {
    BreathingRate r;
    if (t.rate <= 0) return r;
    const size_t secs = static_cast<size_t>(std::ceil(t.seconds()));
    r.perSecond.assign(secs, 0);
    r.count = static_cast<int32_t>(t.breaths.size());
    for (size_t k = 0; k + 1 < t.breaths.size(); ++k) {
        const double d = static_cast<double>(t.breaths[k + 1] - t.breaths[k]) / t.rate;
        if (d <= 0 || d > kLongestBreathSec) continue;
        const int16_t bpm = static_cast<int16_t>(std::lround(60.0 / d));
        const size_t b = static_cast<size_t>(t.breaths[k] / t.rate);
        const size_t e = std::min(secs, static_cast<size_t>(t.breaths[k + 1] / t.rate) + 1);
        for (size_t s = b; s < e; ++s) r.perSecond[s] = bpm;
    }
    int64_t usable = 0;
    for (uint8_t u : t.usable) usable += u;
    const double usableSec = static_cast<double>(usable) / t.rate;
    r.meanPerMinute = usableSec > 0 ? static_cast<float>(r.count * 60.0 / usableSec) : 0.0f;
    return r;
}

std::vector<char> WaveFileBytes(const BreathingRate& r) {
    std::vector<char> out(8 + 2 * r.perSecond.size());
    auto put32 = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) out[at + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    // The report reads the first word as a signed 32-bit integer.
    put32(0, static_cast<uint32_t>(static_cast<int32_t>(std::lround(r.meanPerMinute))));
    put32(4, static_cast<uint32_t>(r.count));
    for (size_t s = 0; s < r.perSecond.size(); ++s) {
        const uint16_t v = static_cast<uint16_t>(r.perSecond[s]);
        out[8 + 2 * s] = static_cast<char>(v & 0xFF);
        out[9 + 2 * s] = static_cast<char>(v >> 8);
    }
    return out;
}

}  // namespace vsig
