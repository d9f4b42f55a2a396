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
constexpr float kRecoveryForBaseline = 1.35f;
constexpr double kLongestBreathSec = 15.0;
// How far towards normal breathing the envelope may come back within a
// reduced stretch and still belong to it.
constexpr double kBridgeShare = 0.25;
// A live sensor never holds one value: this many seconds within kFlatRange
// digital units is a saturated or disconnected sensor. The band filter's
// settling before and after the held stretch (at most kFlatSettleSec, while
// the trace does not look like normal breathing) is unusable too.
constexpr int kFlatSec = 3;
constexpr int kFlatRange = 2;
constexpr int kFlatSettleSec = 40;
// Above this the trace holds mostly the noise floor, not breathing.
constexpr double kNoiseBandHz = 0.9;
// A movement is a broadband burst: for at least kBurstSec its power above
// the breathing band is kBurstShare of a normal breath's power and
// kBurstOverNoise times the noise floor's there.
constexpr float kBurstShare = 0.1f;
constexpr float kBurstOverNoise = 20.0f;
constexpr int kBurstSec = 2;

void BreathingBand(float* x, size_t n, double rate, double lowHz, double highHz) {
    HighPassZeroPhase(x, n, rate, lowHz);
    LowPassZeroPhase(x, n, rate, std::min(highHz, rate * 0.4));
}

// The part of x above the breathing band.
Track<float> AboveBreathing(const Track<float>& x, double rate) {
    Track<float> low = x;
    LowPassZeroPhase(low.data(), low.size(), rate, kNoiseBandHz);
    for (size_t i = 0; i < low.size(); ++i) low[i] = x[i] - low[i];
    return low;
}

double Power(const Track<float>& x) {
    double p = 0;
    for (float v : x) p += static_cast<double>(v) * v;
    return x.empty() ? 0.0 : p / static_cast<double>(x.size());
}

// The median over the seconds of the power above the breathing band: the
// noise floor's level there, as the trace measures it.
float MedianAbovePower(const Track<float>& above, int perSec, const std::vector<uint8_t>* skip = nullptr) {
    Track<float> sq(above.size());
    for (size_t i = 0; i < sq.size(); ++i) sq[i] = above[i] * above[i];
    const std::vector<float> perSecond = DecimateMean(sq.data(), sq.size(), perSec);
    std::vector<float> live;
    live.reserve(perSecond.size());
    for (size_t s = 0; s < perSecond.size(); ++s)
        if (!skip || s >= skip->size() || !(*skip)[s]) live.push_back(perSecond[s]);
    return Quantile(std::move(live), 0.5);
}

// Power of white noise in the working trace for each unit of the median
// power per second above the breathing band, by running the trace's own
// chain and measure over white noise. The median of a second's power lies
// well below its mean (a second holds few independent values), so the
// measure is calibrated as a whole.
double NoiseRatio(int factor, double rate) {
    const size_t n = static_cast<size_t>(std::max(2048.0, 1200.0 * rate)) * static_cast<size_t>(factor);
    std::vector<int16_t> white(n);
    uint64_t z = 0x2545F4914F6CDD1Dull;
    for (int16_t& v : white) {
        z ^= z << 13;
        z ^= z >> 7;
        z ^= z << 17;
        v = static_cast<int16_t>(static_cast<int>(z % 2001) - 1000);
    }
    Track<float> x((n + factor - 1) / factor);
    DecimateMean(white.data(), n, factor, x.data());
    BreathingBand(x.data(), x.size(), rate, 0.05, 2.0);
    const double above = MedianAbovePower(AboveBreathing(x, rate), std::max(1, static_cast<int>(std::lround(rate))));
    return above > 0 ? Power(x) / above : 1.0;
}

// Seconds of the source where the sensor held one value.
Track<uint8_t> FlatSeconds(const int16_t* samples, size_t count, double rate, size_t secs) {
    Track<uint8_t> flat(secs);
    const size_t perSec = std::max<size_t>(1, static_cast<size_t>(std::lround(rate)));
    for (size_t s = 0; s < secs; ++s) {
        const size_t b = s * perSec, e = std::min(count, b + perSec);
        if (b >= e) break;
        int lo = samples[b], hi = samples[b];
        size_t i = b + 1;
        // A live second leaves the range within a few samples.
        for (; i < e && hi - lo <= kFlatRange; ++i) {
            lo = std::min<int>(lo, samples[i]);
            hi = std::max<int>(hi, samples[i]);
        }
        flat[s] = hi - lo <= kFlatRange;
    }
    Track<uint8_t> out(secs);
    for (const Span& r : Runs(flat.data(), flat.size(), kFlatSec))
        std::fill(out.begin() + r.begin, out.begin() + r.end, uint8_t{1});
    return out;
}

std::vector<int64_t> BreathOnsets(const Track<float>& x, const Track<float>* base, float fixed,
                                  const Track<uint8_t>* usable) {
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
    // A trace sample is clipped when one of its source samples is near a
    // rail. Most stretches have none: their range is checked first, which
    // the compiler can do many samples at a time.
    Track<uint8_t> clipped(m);
    constexpr size_t kStretch = 512;
    for (size_t b = 0; b < count; b += kStretch) {
        const size_t e = std::min(count, b + kStretch);
        int16_t lo = samples[b], hi = samples[b];
        for (size_t i = b; i < e; ++i) {
            lo = std::min(lo, samples[i]);
            hi = std::max(hi, samples[i]);
        }
        if (hi < 32000 && lo > -32000) continue;
        for (size_t i = b; i < e; ++i)
            if (samples[i] >= 32000 || samples[i] <= -32000) clipped[i / factor] = 1;
    }
    t.x.assign(m, 0.0f);
    DecimateMean(samples, count, factor, t.x.data());
    BreathingBand(t.x.data(), t.x.size(), t.rate, 0.05, 2.0);
    if (stop && stop()) return {};

    // Typical period, from crossings at a fixed level.
    // Every fourth sample is plenty for the typical excursion.
    Track<float> ax((t.x.size() + 3) / 4);
    for (size_t i = 0; i < t.x.size(); i += 4) ax[i / 4] = std::fabs(t.x[i]);
    const float h0 = 0.4f * Quantile(ax.begin(), ax.end(), 0.5);
    ax = Track<float>();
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
    const int perSec = std::max(1, static_cast<int>(std::lround(t.rate)));
    const size_t secs = (t.x.size() + static_cast<size_t>(perSec) - 1) / static_cast<size_t>(perSec);
    const Track<uint8_t> flat = FlatSeconds(samples, count, rate, secs);
    Track<float> abovePower;  // per second
    float aboveNoise = 0;
    {
        // The noise floor's power, from the quiet part of the band above the
        // breathing (a low quantile over the night: breaths leak into it a
        // little, movement a lot).
        Track<float> sq = AboveBreathing(t.x, t.rate);
        for (size_t i = 0; i < sq.size(); ++i) sq[i] = sq[i] * sq[i];
        abovePower.assign((sq.size() + perSec - 1) / perSec, 0.0f);
        DecimateMean(sq.data(), sq.size(), perSec, abovePower.data());
        Track<float> live(abovePower.size());
        size_t lives = 0;
        for (size_t s = 0; s < abovePower.size(); ++s)
            if (s >= flat.size() || !flat[s]) live[lives++] = abovePower[s];
        aboveNoise = Quantile(live.begin(), live.begin() + lives, 0.5);
        t.noise = static_cast<float>(aboveNoise * NoiseRatio(factor, t.rate));
    }
    {
        // Amplitude of a sine of the window's power, less the noise floor: the
        // noise alone reads as no breathing, while a whole breath in the
        // window still reads as its amplitude.
        Track<float> sq(t.x.size());
        for (size_t i = 0; i < sq.size(); ++i) sq[i] = t.x[i] * t.x[i];
        t.env.assign(sq.size(), 0.0f);
        MovingAverage(sq.data(), sq.size(), t.half, t.env.data());
        for (float& e : t.env) e = std::sqrt(2.0f * std::max(0.0f, e - t.noise));
    }
    if (stop && stop()) return {};

    // Baseline per second: the median envelope of the breathing before each
    // second, leaving out artefacts, reduced breathing and the deep recovery
    // breaths after events. A first pass at an upper quantile stays within
    // normal breathing also where events fill most of the time.
    Track<float> env1((t.env.size() + perSec - 1) / perSec);
    DecimateMean(t.env.data(), t.env.size(), perSec, env1.data());
    float median = 0, hi = 0;
    {
        Track<float> copy = env1;
        median = Quantile(copy.begin(), copy.end(), 0.5);
        copy = env1;
        hi = std::max(1e-3f, Quantile(copy.begin(), copy.end(), 0.99) * 2.0f);
    }
    Track<float> base1(env1.size());
    {
        const Track<uint8_t> all(secs, 1);
        RollingQuantile(env1.data(), all.data(), env1.size(), kBaselineBeforeSec, kBaselineAfterSec, 0.75, 0.0f, hi,
                        512, 20, median, base1.data());
    }
    Track<uint8_t> held = flat;
    // Seconds within which the trace crosses zero: breathing does every few
    // seconds, the filter's slow return after a held value does not.
    Track<uint8_t> crossing(secs);
    for (size_t i = 1; i < t.x.size(); ++i)
        if ((t.x[i] > 0) != (t.x[i - 1] > 0)) crossing[std::min(secs - 1, i / perSec)] = 1;
    for (const Span& r : Runs(flat.data(), flat.size())) {
        auto settling = [&](int64_t s) {
            bool crosses = false;
            for (int64_t k = std::max<int64_t>(0, s - 1); k <= std::min<int64_t>(static_cast<int64_t>(secs) - 1, s + 1); ++k)
                crosses = crosses || crossing[k];
            return !crosses || env1[s] < 0.6f * base1[s] || env1[s] > 1.5f * base1[s];
        };
        int64_t b = r.begin, e = r.end;
        while (b > std::max<int64_t>(0, r.begin - kFlatSettleSec) && settling(b - 1)) --b;
        while (e < std::min<int64_t>(static_cast<int64_t>(secs), r.end + kFlatSettleSec) && settling(e)) ++e;
        // The step onto and off the held value rings through our own
        // zero-phase band for a second either side (the artefact pad adds more).
        b = std::max<int64_t>(0, b - 1);
        e = std::min<int64_t>(static_cast<int64_t>(secs), e + 1);
        std::fill(held.begin() + b, held.begin() + e, uint8_t{1});
    }
    Track<uint8_t> burst(secs);
    for (size_t s = 0; s < secs && s < abovePower.size(); ++s)
        burst[s] = abovePower[s] > kBurstShare * base1[s] * base1[s] && abovePower[s] > kBurstOverNoise * aboveNoise;
    {
        Track<uint8_t> lasting(secs);
        for (const Span& r : Runs(burst.data(), burst.size(), kBurstSec))
            std::fill(lasting.begin() + r.begin, lasting.begin() + r.end, uint8_t{1});
        burst = std::move(lasting);
    }
    Track<uint8_t> artefact(secs);
    for (size_t s = 0; s < secs; ++s) {
        bool bad = (env1[s] > kMovementFactor * base1[s] && base1[s] > 0) || held[s] || burst[s];
        for (size_t i = s * perSec; i < std::min(m, (s + 1) * perSec); ++i) bad = bad || clipped[i];
        if (!bad) continue;
        const size_t b = s >= static_cast<size_t>(kArtefactPadSec) ? s - kArtefactPadSec : 0;
        const size_t e = std::min(secs, s + kArtefactPadSec + 1);
        std::fill(artefact.begin() + b, artefact.begin() + e, uint8_t{1});
    }
    // The upper quantile sits a little above the median of normal breathing.
    Track<uint8_t> mask(secs);
    for (size_t s = 0; s < secs; ++s)
        mask[s] = !artefact[s] && env1[s] >= kReducedForBaseline * 0.9f * base1[s] &&
                  env1[s] <= kRecoveryForBaseline * base1[s];
    Track<float> base(env1.size());
    RollingQuantile(env1.data(), mask.data(), env1.size(), kBaselineBeforeSec, kBaselineAfterSec, 0.5, 0.0f, hi, 512,
                    20, median, base.data());
    t.base.assign(t.x.size(), 0.0f);
    t.usable.assign(t.x.size(), 0);
    for (size_t i = 0; i < t.x.size(); ++i) {
        const size_t s = std::min(secs - 1, i / perSec);
        t.base[i] = base[s];
        t.usable[i] = !artefact[s];
    }
    t.breaths = BreathOnsets(t.x, &t.base, 0, &t.usable);
    return t;
}

std::vector<Span> ReducedSpans(const BreathingTrace& t, double fraction) {
    const int64_t n = static_cast<int64_t>(t.x.size());
    // The envelope reads low once the window holds at most a share q of
    // normal breathing (q = (f^2 - r^2) / (1 - r^2) for the run's residual r),
    // so a low run starts h (1 - 2q) inside the event: a shallow reduction,
    // whose residual lies near the threshold, only once the window is almost
    // wholly inside it.
    const double f2 = fraction * fraction;
    auto widenOf = [&](const Span& run) {
        std::vector<float> ratio;
        ratio.reserve(static_cast<size_t>(run.length()));
        for (int64_t i = run.begin; i < run.end; ++i)
            if (t.base[i] > 0) ratio.push_back(t.env[i] / t.base[i]);
        const double r = std::clamp(ratio.empty() ? 0.6 * fraction : static_cast<double>(Quantile(std::move(ratio), 0.5)),
                                    0.0, 0.95 * fraction);
        const double q = (f2 - r * r) / (1.0 - r * r);
        return std::max<int64_t>(0, std::llround(t.half * std::max(0.0, 1.0 - 2.0 * q)));
    };
    Track<uint8_t> low(t.x.size());
    for (int64_t i = 0; i < n; ++i) low[i] = t.usable[i] && t.env[i] <= fraction * t.base[i];
    {
        // One breath of the event a little deeper than the rest, or noise
        // on its envelope, does not end it: a gap shorter than the window
        // whose envelope stays well below normal breathing is bridged.
        const double bridge = fraction + kBridgeShare * (1.0 - fraction);
        int64_t last = -1;
        for (int64_t i = 0; i < n; ++i) {
            if (!low[i]) continue;
            if (last >= 0 && i - last > 1 && i - last - 1 <= t.half) {
                bool shallow = true;
                for (int64_t k = last + 1; k < i && shallow; ++k)
                    shallow = t.usable[k] && t.env[k] <= bridge * t.base[k];
                if (shallow) std::fill(low.begin() + last + 1, low.begin() + i, uint8_t{1});
            }
            last = i;
        }
    }
    std::vector<Span> out;
    for (Span s : Runs(low.data(), low.size())) {
        const int64_t widen = widenOf(s);
        s.begin = std::max<int64_t>(0, s.begin - widen);
        s.end = std::min<int64_t>(n, s.end + widen);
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
