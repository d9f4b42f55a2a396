#include "analysis/signal_heart.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <cmath>
#include <thread>

#include "analysis/signal_scratch.h"

namespace vsig {

namespace {

constexpr int kPulseLow = 20;
constexpr int kPulseHigh = 300;
constexpr double kShortestRR = 0.25;  // 240 per minute
constexpr double kLongestRR = 2.5;    // 24 per minute
constexpr double kBaselineSec = 120;

bool Plausible(double rr) { return rr >= kShortestRR && rr <= kLongestRR; }

}  // namespace

PulseAnalysis AnalysePulse(const int16_t* v, size_t count, double rate) {
    PulseAnalysis out;
    if (count == 0 || rate <= 0) return out;
    // The running median over the valid samples, from a ring of the last
    // window of them, so nothing as long as the night is held.
    const int half = std::max(1, static_cast<int>(std::lround(2.5 * rate)));
    const size_t ring = std::bit_ceil(2 * static_cast<size_t>(half) + 1);  // masked, not divided
    const size_t mask = ring - 1;
    std::vector<float> values(ring);
    std::vector<int64_t> where(ring);
    std::vector<float> window;
    double sum = 0;
    int64_t n = 0;  // valid samples seen
    bool first = true;
    float hiValue = 0, loValue = 0;
    int64_t hiAt = 0, loAt = 0;
    // The median of valid sample i once the window [i - half, i + half] is
    // seen (clipped to the samples there are).
    auto settle = [&](int64_t i) {
        const int64_t b = std::max<int64_t>(0, i - half), e = std::min<int64_t>(n, i + half + 1);
        window.clear();
        for (int64_t j = b; j < e; ++j) window.push_back(values[static_cast<size_t>(j) & mask]);
        auto mid = window.begin() + static_cast<int64_t>(window.size() / 2);
        std::nth_element(window.begin(), mid, window.end());
        const float m = *mid;
        const int64_t at = where[static_cast<size_t>(i) & mask];
        if (first || m > hiValue) hiValue = m, hiAt = at;
        if (first || m < loValue) loValue = m, loAt = at;
        first = false;
    };
    int64_t invalidFrom = -1;
    for (size_t i = 0; i < count; ++i) {
        if (v[i] < kPulseLow || v[i] > kPulseHigh) {
            if (invalidFrom < 0) invalidFrom = static_cast<int64_t>(i);
            continue;
        }
        if (invalidFrom >= 0) {
            out.invalidMs.push_back({IndexToMs(static_cast<double>(invalidFrom), rate), IndexToMs(static_cast<double>(i), rate)});
            invalidFrom = -1;
        }
        sum += v[i];
        values[static_cast<size_t>(n) & mask] = static_cast<float>(v[i]);
        where[static_cast<size_t>(n) & mask] = static_cast<int64_t>(i);
        ++n;
        if (n - 1 - half >= 0) settle(n - 1 - half);
    }
    if (invalidFrom >= 0)
        out.invalidMs.push_back({IndexToMs(static_cast<double>(invalidFrom), rate), IndexToMs(static_cast<double>(count), rate)});
    if (n == 0) return out;
    for (int64_t i = std::max<int64_t>(0, n - half); i < n; ++i) settle(i);
    out.valid = true;
    out.mean = sum / static_cast<double>(n);
    out.maximum = static_cast<int>(std::lround(hiValue));
    out.maximumMs = IndexToMs(static_cast<double>(hiAt), rate);
    out.minimum = static_cast<int>(std::lround(loValue));
    out.minimumMs = IndexToMs(static_cast<double>(loAt), rate);
    return out;
}

namespace {

// The band the QRS complexes are found in.
constexpr double kQrsLowHz = 5.0;
double QrsHighHz(double rate) { return std::min(20.0, 0.4 * rate); }

// The R-peak candidates of an ECG of n samples whose indices lie in
// [from, to), found on the samples [lo, hi) around them: everything the
// detector looks at is local (the band filter settles within a second, the
// threshold looks 20 s either way, a search-back spans at most 5 s), so with
// margins well beyond that the candidates are those of the whole night.
// Found on the segment's samples band-passed: value i of the segment at
// xs[i * stride].
std::vector<int64_t> FilteredCandidates(const float* xs, size_t stride, int64_t n, double rate, int64_t lo, int64_t hi,
                                        int64_t from, int64_t to) {
    const int64_t m = hi - lo;
    auto x = [xs, stride](int64_t i) { return xs[static_cast<size_t>(i) * stride]; };
    // Slope energy, integrated over 150 ms: the centred mean of d², from a
    // running double sum kept in a ring of the window's length.
    std::vector<float> w(static_cast<size_t>(m), 0.0f);
    {
        const int64_t half = std::max(1, static_cast<int>(std::lround(0.075 * rate)));
        auto energy = [&](int64_t i) {  // i local
            if (i + lo < 1 || i + lo + 1 >= n || i < 1 || i + 1 >= m) return 0.0f;
            const float d = x(i + 1) - x(i - 1);
            return d * d;
        };
        // A power of two at least the window plus one: the index is masked, not divided.
        const int64_t ring = static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(2 * half + 2)));
        const int64_t mask = ring - 1;
        std::vector<double> cum(static_cast<size_t>(ring), 0.0);  // cum[k & mask] = sum of energy[0, k)
        int64_t known = 0;
        double sum = 0;  // cum[known & mask]
        auto advance = [&](int64_t upTo) {
            for (; known < upTo; ++known) cum[(known + 1) & mask] = sum = sum + energy(known);
        };
        // The sums of a stretch first, then their quotients, which then run
        // several at a time.
        constexpr int64_t kStretch = 256;
        double num[kStretch], den[kStretch];
        for (int64_t s0 = 0; s0 < m; s0 += kStretch) {
            const int64_t s1 = std::min(m, s0 + kStretch);
            for (int64_t i = s0; i < s1; ++i) {
                const int64_t b = std::max<int64_t>(0, i - half), e = std::min(m, i + half + 1);
                advance(e);
                // sum is cum[e & mask], not read back from where it was just stored.
                num[i - s0] = sum - cum[b & mask];
                den[i - s0] = static_cast<double>(e - b);
            }
            for (int64_t i = s0; i < s1; ++i) w[i] = static_cast<float>(num[i - s0] / den[i - s0]);
        }
    }

    // Threshold per 5-second block of the night: a share of the median block
    // maximum over half a minute, so amplitude drift and a noisy block do
    // not matter. lo lies on a block boundary.
    const int64_t block = static_cast<int64_t>(5 * rate);
    const int64_t blocks = (m + block - 1) / block;
    std::vector<float> bmax(static_cast<size_t>(blocks), 0.0f);
    for (int64_t b = 0, i = 0; b < blocks; ++b) {
        // Four running maxima, so they run side by side; w holds no NaN, so
        // the order does not matter.
        float top[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const int64_t end = std::min(m, i + block);
        for (; i + 4 <= end; i += 4)
            for (int k = 0; k < 4; ++k) top[k] = std::max(top[k], w[i + k]);
        for (; i < end; ++i) top[0] = std::max(top[0], w[i]);
        bmax[b] = std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
    }
    std::vector<float> thr(static_cast<size_t>(blocks));
    std::vector<float> nb;
    for (int64_t b = 0; b < blocks; ++b) {
        nb.assign(bmax.begin() + std::max<int64_t>(0, b - 3), bmax.begin() + std::min(blocks, b + 4));
        thr[b] = 0.3f * Quantile(std::move(nb), 0.5);
        nb.clear();
    }
    const int64_t refractory = static_cast<int64_t>(kShortestRR * rate);
    const int64_t search = std::max<int64_t>(1, static_cast<int64_t>(0.05 * rate));
    // Indices below are local to the segment.
    auto locate = [&](int64_t c) {
        int64_t best = c;
        for (int64_t j = std::max<int64_t>(0, c - search); j <= std::min(m - 1, c + search); ++j)
            if (std::fabs(x(j)) > std::fabs(x(best))) best = j;
        return best;
    };
    // The threshold of sample i, its block followed as i moves forward.
    auto pick = [&](int64_t begin, int64_t end, float scale, std::vector<int64_t>& outPeaks) {
        if (begin >= end) return;
        int64_t i = begin;
        int64_t b = begin / block, blockEnd = (b + 1) * block;
        float level = scale * thr[b];
        auto above = [&](int64_t j) {
            if (j >= blockEnd) {
                b = j / block;
                blockEnd = (b + 1) * block;
                level = scale * thr[b];
            }
            return w[j] > level;
        };
        while (i < end) {
            if (i >= blockEnd) {
                b = i / block;
                blockEnd = (b + 1) * block;
                level = scale * thr[b];
            }
            // Most samples lie below the level: eight at a time up to the
            // block's end, then one by one.
            const int64_t stop = std::min(end, blockEnd);
            for (; i + 8 <= stop; i += 8) {
                bool any = false;
                for (int k = 0; k < 8; ++k) any |= w[i + k] > level;
                if (any) break;
            }
            while (i < stop && !(w[i] > level)) ++i;
            if (i == stop) continue;
            int64_t best = i;
            while (i < end && above(i)) {
                if (w[i] > w[best]) best = i;
                ++i;
            }
            if (!outPeaks.empty() && best - outPeaks.back() < refractory) {
                if (w[best] > w[outPeaks.back()]) outPeaks.back() = best;
            } else {
                outPeaks.push_back(best);
            }
        }
    };
    std::vector<int64_t> coarse;
    pick(0, m, 1.0f, coarse);
    // Search back with half the threshold in gaps much longer than the beats
    // around them.
    std::vector<int64_t> out;
    auto keep = [&](int64_t c) {
        if (c + lo >= from && c + lo < to) out.push_back(locate(c) + lo);
    };
    for (size_t k = 0; k < coarse.size(); ++k) {
        keep(coarse[k]);
        if (k + 1 >= coarse.size() || k < 1) continue;
        const int64_t gap = coarse[k + 1] - coarse[k], prev = coarse[k] - coarse[k - 1];
        if (gap > 1.6 * prev && gap < kLongestRR * 2 * rate) {
            std::vector<int64_t> extra;
            pick(coarse[k] + refractory, coarse[k + 1] - refractory, 0.5f, extra);
            if (!extra.empty()) {
                int64_t best = extra[0];
                for (int64_t e : extra)
                    if (w[e] > w[best]) best = e;
                keep(best);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<int64_t> DetectRPeaks(const int16_t* samples, size_t count, double rate, const StopFn& stop) {
    // Short enough that a night gives every worker a share, long enough
    // that the margins add a fifth at most.
    return DetectRPeaks(samples, count, rate, 450.0, stop);
}

std::vector<int64_t> DetectRPeaks(const int16_t* samples, size_t count, double rate, double segmentSeconds,
                                  const StopFn& stop) {
    std::vector<int64_t> peaks;
    if (count < 3 || rate < 50) return peaks;
    const int64_t n = static_cast<int64_t>(count);
    // Each segment is worked on with 45 s of signal either side, on the
    // night's 5-second grid, so no temporary is as long as the night.
    const int64_t block = static_cast<int64_t>(5 * rate);
    const int64_t margin = 9 * block;
    const int64_t length = std::max<int64_t>(std::llround(segmentSeconds / 5.0) * block, 2 * margin);
    struct Segment {
        int64_t from = 0, to = 0;
        int64_t lo = 0, hi = 0;  // the samples it is worked on
        std::vector<int64_t> peaks;
    };
    std::vector<Segment> segments;
    for (int64_t from = 0; from < n; from += length) {
        Segment seg;
        seg.from = from;
        seg.to = std::min(n, from + length);
        segments.push_back(std::move(seg));
    }
    if (segments.size() > 1 && segments.back().to - segments.back().from < margin) {
        segments[segments.size() - 2].to = n;
        segments.pop_back();
    }
    for (Segment& seg : segments) {
        // Margins on the 5-second grid, so the blocks are those of the night.
        seg.lo = std::max<int64_t>(0, (seg.from - margin) / block * block);
        seg.hi = std::min(n, seg.to + margin);
    }
    // Segments of one length are band-passed side by side (BandPassZeroPhaseLanes),
    // kLanes at a time: the inner ones are all of one length.
    std::vector<std::vector<size_t>> groups;
    for (size_t k = 0; k < segments.size(); ++k) {
        const int64_t m = segments[k].hi - segments[k].lo;
        if (!groups.empty() && groups.back().size() < kLanes &&
            segments[groups.back().front()].hi - segments[groups.back().front()].lo == m)
            groups.back().push_back(k);
        else
            groups.push_back({k});
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    // Only the calling thread asks the stop test.
    auto work = [&](bool caller) {
        std::vector<float> x;  // the group's segments interleaved
        for (size_t g = next++; g < groups.size(); g = next++) {
            if (caller && stop && stop()) stopped = true;
            if (stopped) return;
            const std::vector<size_t>& group = groups[g];
            const Segment& first = segments[group.front()];
            const size_t m = static_cast<size_t>(first.hi - first.lo);
            x.assign(m * kLanes, 0.0f);  // a lane of no segment stays 0
            for (size_t l = 0; l < group.size(); ++l) {
                const int16_t* in = samples + segments[group[l]].lo;
                for (size_t i = 0; i < m; ++i) x[i * kLanes + l] = static_cast<float>(in[i]);
            }
            BandPassZeroPhaseLanes(x.data(), m, rate, kQrsLowHz, QrsHighHz(rate));
            for (size_t l = 0; l < group.size(); ++l) {
                Segment& seg = segments[group[l]];
                seg.peaks = FilteredCandidates(x.data() + l, kLanes, n, rate, seg.lo, seg.hi, seg.from, seg.to);
            }
        }
    };
    // Each worker holds the kLanes segments of its group (under two
    // megabytes with the default segments); the detection is the longest
    // analysis of a night, so it takes as many cores as a filter pool.
    constexpr size_t kMostWorkers = 8;
    const size_t threads = std::min<size_t>(
        {groups.size(), kMostWorkers, std::max<size_t>(1, std::thread::hardware_concurrency())});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work, false);
    work(true);
    for (std::thread& t : pool) t.join();
    if (stopped || (stop && stop())) return {};
    for (const Segment& seg : segments)
        for (int64_t p : seg.peaks)
            if (peaks.empty() || p > peaks.back()) peaks.push_back(p);
    return peaks;
}

double MeanHeartRate(const std::vector<int64_t>& peaks, double rate) {
    double sum = 0;
    int n = 0;
    for (size_t k = 1; k < peaks.size(); ++k) {
        const double rr = static_cast<double>(peaks[k] - peaks[k - 1]) / rate;
        if (!Plausible(rr)) continue;
        sum += 60.0 / rr;
        ++n;
    }
    return n ? sum / n : 0.0;
}

namespace {

// A second is spoilt when its median change from sample to sample is this
// share of the night's typical QRS slope (the median of the per-second
// largest changes); artefact seconds are widened by kArtefactPadSec and
// joined across gaps of up to kArtefactGapSec.
constexpr float kArtefactSlopeShare = 0.15f;
constexpr int kArtefactPadSec = 1;
constexpr int kArtefactGapSec = 2;
// An interval whose rate differs by more than this share from the running
// median of the clean intervals before it is no clean beat, unless
// kNewRhythmBeats of them in a row agree with each other within
// kNewRhythmSpread: then the rhythm has changed.
constexpr double kMaxRateChange = 0.3;
constexpr size_t kReferenceBeats = 15;
constexpr size_t kNewRhythmBeats = 4;
constexpr double kNewRhythmSpread = 0.15;
// A heart rate this far from the pulse (bpm, or share of the pulse when
// larger) over kDoubtfulSec, both medians over kCompareSec, is doubtful.
constexpr double kPulseDistance = 15.0;
constexpr double kPulseShare = 0.2;
constexpr int kDoubtfulSec = 5;
constexpr int kCompareHalfSec = 2;
constexpr int kDoubtfulPadSec = 2;

std::vector<Span> SecondsToMs(const std::vector<uint8_t>& seconds) {
    std::vector<Span> out;
    for (const Span& r : Runs(seconds)) out.push_back({r.begin * 1000, r.end * 1000});
    return out;
}

void Widen(std::vector<uint8_t>& mask, int pad) {
    const std::vector<uint8_t> was = mask;
    const int64_t n = static_cast<int64_t>(mask.size());
    for (const Span& r : Runs(was))
        std::fill(mask.begin() + std::max<int64_t>(0, r.begin - pad), mask.begin() + std::min(n, r.end + pad), uint8_t{1});
}

// Pulse per second (median of its valid samples), 0 where none.
Track<float> PulseSeconds(const PulseTrace& p, size_t secs) {
    Track<float> out(secs);
    if (!p.samples || p.rate <= 0) return out;
    std::vector<float> sec;
    for (size_t t = 0; t < secs; ++t) {
        const size_t b = static_cast<size_t>(std::llround(t * p.rate)), e = std::min(p.count, static_cast<size_t>(std::llround((t + 1) * p.rate)));
        sec.clear();
        for (size_t i = b; i < e; ++i)
            if (p.samples[i] >= kPulseLow && p.samples[i] <= kPulseHigh) sec.push_back(p.samples[i]);
        if (!sec.empty()) out[t] = Quantile(sec, 0.5);
    }
    return out;
}

// Median of the values of [t - half, t + half] that are set (0: none).
float LocalMedian(const Track<float>& x, const Track<uint8_t>& have, size_t t, int half, std::vector<float>& buf) {
    buf.clear();
    const size_t b = t >= static_cast<size_t>(half) ? t - half : 0, e = std::min(x.size(), t + half + 1);
    for (size_t k = b; k < e; ++k)
        if (have[k]) buf.push_back(x[k]);
    return buf.empty() ? 0.0f : Quantile(buf, 0.5);
}

}  // namespace

std::vector<uint8_t> EcgArtefactSeconds(const int16_t* v, size_t count, double rate) {
    const size_t perSec = std::max<size_t>(1, static_cast<size_t>(std::lround(rate)));
    const size_t secs = (count + perSec - 1) / perSec;
    std::vector<uint8_t> out(secs, 0);
    if (count < 2 || rate <= 0) return out;
    Track<float> median(secs), top(secs);
    std::vector<float> d;
    // The changes are whole numbers and their median is small: counted in
    // buckets of one unit it is found without sorting; a second whose median
    // lies above the buckets is sorted.
    constexpr int kBuckets = 64;
    int counts[kBuckets];
    for (size_t s = 0; s < secs; ++s) {
        const size_t b = std::max<size_t>(1, s * perSec), e = std::min(count, (s + 1) * perSec);
        if (b >= e) continue;
        std::fill(counts, counts + kBuckets, 0);
        int largest = 0;
        for (size_t i = b; i < e; ++i) {
            const int change = std::abs(v[i] - v[i - 1]);
            largest = std::max(largest, change);
            counts[std::min(change, kBuckets - 1)] += change < kBuckets - 1 ? 1 : 0;
        }
        top[s] = static_cast<float>(largest);
        // The value at index k of the sorted changes.
        const size_t k = (e - b) / 2;
        size_t below = 0;
        int at = -1;
        for (int c = 0; c < kBuckets - 1 && at < 0; ++c) {
            below += static_cast<size_t>(counts[c]);
            if (below > k) at = c;
        }
        if (at >= 0) {
            median[s] = static_cast<float>(at);
            continue;
        }
        d.clear();
        for (size_t i = b; i < e; ++i) d.push_back(static_cast<float>(std::abs(v[i] - v[i - 1])));
        auto mid = d.begin() + static_cast<int64_t>(d.size() / 2);
        std::nth_element(d.begin(), mid, d.end());
        median[s] = *mid;
    }
    const float slope = Quantile(top.begin(), top.end(), 0.5);
    if (slope <= 0) return out;
    for (size_t s = 0; s < secs; ++s) out[s] = median[s] > kArtefactSlopeShare * slope;
    Widen(out, kArtefactPadSec);
    CloseGaps(out, kArtefactGapSec + 1);
    return out;
}

HeartAnalysis AnalyseHeart(const int16_t* samples, size_t count, double rate, const HeartSettings& s,
                           const StopFn& stop, const PulseTrace& pulse) {
    HeartAnalysis out;
    // The artefact seconds need only the samples: found beside the peaks.
    std::vector<uint8_t> artefact;
    std::thread artefacts([&] { artefact = EcgArtefactSeconds(samples, count, rate); });
    out.rPeaks = DetectRPeaks(samples, count, rate, stop);
    artefacts.join();
    if (stop && stop()) {
        out.stopped = true;
        return out;
    }
    const size_t secs = rate > 0 ? static_cast<size_t>(std::ceil(static_cast<double>(count) / rate)) : 0;
    artefact.resize(secs, 0);
    out.artefactsMs = SecondsToMs(artefact);
    auto spoilt = [&](int64_t from, int64_t to) {  // samples
        const size_t b = static_cast<size_t>(static_cast<double>(from) / rate);
        const size_t e = std::min(secs, static_cast<size_t>(static_cast<double>(to) / rate) + 1);
        for (size_t t = b; t < e; ++t)
            if (artefact[t]) return true;
        return false;
    };
    // Beats in an artefact are noise, not beats.
    Track<int64_t> p(out.rPeaks.size());
    size_t kept = 0;
    for (int64_t peak : out.rPeaks)
        if (!spoilt(peak, peak)) p[kept++] = peak;
    if (kept < 3) return out;
    const size_t m = kept - 1;
    Track<float> rr(m);
    for (size_t k = 0; k < m; ++k) rr[k] = static_cast<float>(p[k + 1] - p[k]) / static_cast<float>(rate);
    Track<float> med(m);
    MedianFilter(rr.data(), m, 4, med.data());

    Track<uint8_t> good(m);
    std::vector<float> reference;  // the last clean intervals
    std::vector<size_t> held;      // intervals far from them, in a row
    auto accept = [&](size_t k) {
        reference.push_back(rr[k]);
        if (reference.size() > kReferenceBeats) reference.erase(reference.begin());
        good[k] = 1;
    };
    std::vector<float> sorted;
    for (size_t k = 0; k < m; ++k) {
        if (!Plausible(rr[k]) || med[k] <= 0 || 60.0 / rr[k] > s.Artefact) continue;
        // An interval across an artefact joins beats that are not neighbours.
        if (spoilt(p[k], p[k + 1])) continue;
        const double dev = std::fabs(rr[k] - med[k]) / med[k] * 100.0;
        if (dev > s.Arrhy) {
            HeartEvent e{HeartEventKind::Arrhythmia, IndexToMs(static_cast<double>(p[k]), rate),
                         IndexToMs(static_cast<double>(p[k + 1]), rate), static_cast<int>(std::lround(dev))};
            if (!out.events.empty() && out.events.back().kind == HeartEventKind::Arrhythmia &&
                out.events.back().endMs >= e.beginMs) {
                out.events.back().endMs = e.endMs;
                out.events.back().parameter = std::max(out.events.back().parameter, e.parameter);
            } else {
                out.events.push_back(e);
            }
            continue;
        }
        // Regular among its neighbours, but those may all be false beats:
        // against the clean rhythm before them.
        if (reference.size() >= 5) {
            sorted = reference;
            const double ref = Quantile(sorted, 0.5);
            if (std::fabs(rr[k] - ref) > kMaxRateChange * ref) {
                held.push_back(k);
                if (held.size() < kNewRhythmBeats) continue;
                sorted.clear();
                for (size_t h : held) sorted.push_back(rr[h]);
                const float lo = *std::min_element(sorted.begin(), sorted.end());
                const float hi = *std::max_element(sorted.begin(), sorted.end());
                if (hi - lo > kNewRhythmSpread * Quantile(sorted, 0.5)) {
                    held.erase(held.begin());
                    continue;
                }
                // They agree: the rhythm has changed.
                reference.clear();
                for (size_t h : held) accept(h);
                held.clear();
                continue;
            }
        }
        held.clear();
        accept(k);
    }

    // Rate per second from the clean beats.
    // beatTimes and beatRates hold `beats` values.
    size_t beats = 0;
    auto rateGrid = [&](Track<float>& grid, Track<uint8_t>& have, Track<double>& beatTimes, Track<double>& beatRates) {
        beats = 0;
        for (size_t k = 0; k < m; ++k) beats += good[k];
        beatTimes.assign(beats, 0.0);
        beatRates.assign(beats, 0.0);
        for (size_t k = 0, b = 0; k < m; ++k)
            if (good[k]) {
                beatTimes[b] = static_cast<double>(p[k + 1]) / rate;
                beatRates[b++] = 60.0 / rr[k];
            }
        grid.assign(secs, 0.0f);
        have.assign(secs, 0);
        size_t j = 0;
        for (size_t t = 0; t < secs; ++t) {
            while (j + 1 < beats && beatTimes[j + 1] <= static_cast<double>(t)) ++j;
            if (j + 1 >= beats || beatTimes[j] > static_cast<double>(t)) continue;
            if (beatTimes[j + 1] - beatTimes[j] > 2 * kLongestRR) continue;
            const double f = (t - beatTimes[j]) / (beatTimes[j + 1] - beatTimes[j]);
            grid[t] = static_cast<float>(beatRates[j] + f * (beatRates[j + 1] - beatRates[j]));
            have[t] = 1;
        }
    };
    Track<float> grid;
    Track<uint8_t> have;
    Track<double> beatTimes, beatRates;
    rateGrid(grid, have, beatTimes, beatRates);

    if (pulse.samples && pulse.count > 0 && pulse.rate > 0) {
        // Where the heart rate stays far from the pulse, one of the two is
        // wrong: the stretch is not reported.
        const Track<float> pr = PulseSeconds(pulse, secs);
        Track<uint8_t> havePulse(secs);
        for (size_t t = 0; t < secs; ++t) havePulse[t] = pr[t] > 0;
        std::vector<uint8_t> far(secs, 0);
        std::vector<float> buf;
        for (size_t t = 0; t < secs; ++t) {
            if (!have[t] || !havePulse[t]) continue;
            const float h = LocalMedian(grid, have, t, kCompareHalfSec, buf);
            const float q = LocalMedian(pr, havePulse, t, kCompareHalfSec, buf);
            far[t] = std::fabs(h - q) > std::max(kPulseDistance, kPulseShare * q);
        }
        std::vector<uint8_t> doubtful(secs, 0);
        for (const Span& r : Runs(far, kDoubtfulSec)) std::fill(doubtful.begin() + r.begin, doubtful.begin() + r.end, uint8_t{1});
        Widen(doubtful, kDoubtfulPadSec);
        out.doubtfulMs = SecondsToMs(doubtful);
        if (!out.doubtfulMs.empty()) {
            for (size_t k = 0; k < m; ++k) {
                const size_t t = std::min(secs - 1, static_cast<size_t>(static_cast<double>(p[k + 1]) / rate));
                if (doubtful[t]) good[k] = 0;
            }
            rateGrid(grid, have, beatTimes, beatRates);
        }
    }

    double sum = 0, sumSq = 0, sumRR = 0;
    for (size_t k = 0; k < m; ++k) {
        if (!good[k]) continue;
        sum += 60.0 / rr[k];
        sumSq += static_cast<double>(rr[k]) * 1000.0 * rr[k] * 1000.0;
        sumRR += rr[k] * 1000.0;
        ++out.validIntervals;
    }
    if (out.validIntervals == 0) return out;
    out.valid = true;
    out.mean = sum / out.validIntervals;
    out.average = static_cast<int>(std::lround(out.mean));
    {
        const double meanRR = sumRR / out.validIntervals;
        out.sdnnMs = static_cast<int>(std::lround(std::sqrt(std::max(0.0, sumSq / out.validIntervals - meanRR * meanRR))));
    }
    // Extremes of a five-beat median of the rate.
    Track<float> hrMed(beats);
    {
        Track<float> hr(beats);
        for (size_t k = 0; k < beats; ++k) hr[k] = static_cast<float>(beatRates[k]);
        MedianFilter(hr.data(), beats, 2, hrMed.data());
    }
    size_t hi = 0, lo = 0;
    for (size_t k = 1; k < beats; ++k) {
        if (hrMed[k] > hrMed[hi]) hi = k;
        if (hrMed[k] < hrMed[lo]) lo = k;
    }
    out.maximum = static_cast<int>(std::lround(hrMed[hi]));
    out.minimum = static_cast<int>(std::lround(hrMed[lo]));
    out.maximumIndex = static_cast<int64_t>(std::llround(beatTimes[hi] * rate));
    out.minimumIndex = static_cast<int64_t>(std::llround(beatTimes[lo] * rate));

    // Accelerations and decelerations against the rate of the last minutes,
    // on a one-second grid.
    Track<float> base(secs);
    RollingQuantile(grid.data(), have.data(), secs, static_cast<int>(kBaselineSec), 0, 0.5, 20.0f, 300.0f, 560, 30,
                    static_cast<float>(out.average), base.data());
    for (int dir = 0; dir < 2; ++dir) {
        Track<uint8_t> mask(secs);
        for (size_t t = 0; t < secs; ++t)
            mask[t] = have[t] && (dir == 0 ? grid[t] >= base[t] + s.MinChange : grid[t] <= base[t] - s.MinChange);
        for (const Span& r : Runs(mask.data(), mask.size())) {
            const double len = static_cast<double>(r.length());
            if (len < s.MinDuration || len > s.MaxDuration) continue;
            float extreme = grid[r.begin];
            for (int64_t t = r.begin; t < r.end; ++t)
                extreme = dir == 0 ? std::max(extreme, grid[t]) : std::min(extreme, grid[t]);
            out.events.push_back({dir == 0 ? HeartEventKind::Acceleration : HeartEventKind::Deceleration,
                                  r.begin * 1000, r.end * 1000, static_cast<int>(std::lround(extreme))});
        }
    }
    std::sort(out.events.begin(), out.events.end(),
              [](const HeartEvent& a, const HeartEvent& b) { return a.beginMs < b.beginMs; });
    return out;
}

std::vector<char> HeartAnalysis::ResultFileBytes() const {
    int acc = 0, dec = 0, arr = 0;
    for (const HeartEvent& e : events) {
        if (e.kind == HeartEventKind::Acceleration) ++acc;
        if (e.kind == HeartEventKind::Deceleration) ++dec;
        if (e.kind == HeartEventKind::Arrhythmia) ++arr;
    }
    const int32_t values[11] = {static_cast<int32_t>(rPeaks.size()),
                                acc,
                                dec,
                                arr,
                                maximum,
                                minimum,
                                static_cast<int32_t>(maximumIndex),
                                static_cast<int32_t>(minimumIndex),
                                average,
                                validIntervals,
                                sdnnMs};
    std::vector<char> out(44);
    for (int i = 0; i < 11; ++i)
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<char>((static_cast<uint32_t>(values[i]) >> (8 * b)) & 0xFF);
    return out;
}

}  // namespace vsig
