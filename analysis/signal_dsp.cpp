#include "analysis/signal_dsp.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vsig {

std::vector<float> ToFloat(const int16_t* samples, size_t count) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(samples[i]);
    return out;
}

namespace {

// One pass of a Butterworth filter designed by liquid-dsp, as second-order
// sections run by our own loop, over x in place, forward or backward; primed
// on the pass's first value so an offset gives no transient.
// The second-order sections of a Butterworth design; false when liquid-dsp
// refuses it.
bool DesignSections(liquid_iirdes_bandtype band, unsigned order, float fc, std::vector<float>* b,
                    std::vector<float>* a) {
    const unsigned sections = (order + 1) / 2;
    b->assign(3 * sections, 0.0f);
    a->assign(3 * sections, 0.0f);
    return liquid_iirdes(LIQUID_IIRDES_BUTTER, band, LIQUID_IIRDES_SOS, order, fc, 0.0f, 1.0f, 60.0f, b->data(),
                         a->data()) == 0;
}

void Pass(float* x, size_t n, liquid_iirdes_bandtype band, unsigned order, float fc, bool backward,
          bool keepOffset) {
    if (n == 0) return;
    const unsigned sections = (order + 1) / 2;
    std::vector<float> b, a;
    if (!DesignSections(band, order, fc, &b, &a)) return;
    const float offset = backward ? x[n - 1] : x[0];
    for (unsigned k = 0; k < sections; ++k) {
        const double b0 = b[3 * k], b1 = b[3 * k + 1], b2 = b[3 * k + 2];
        const double a1 = a[3 * k + 1], a2 = a[3 * k + 2];
        double z1 = 0, z2 = 0;  // transposed direct form II
        auto step = [&](float& v) {
            const double in = k == 0 ? static_cast<double>(v) - offset : static_cast<double>(v);
            const double out = b0 * in + z1;
            z1 = b1 * in - a1 * out + z2;
            z2 = b2 * in - a2 * out;
            v = static_cast<float>(out);
        };
        if (backward)
            for (size_t i = n; i-- > 0;) step(x[i]);
        else
            for (size_t i = 0; i < n; ++i) step(x[i]);
    }
    if (keepOffset)
        for (size_t i = 0; i < n; ++i) x[i] += offset;
}

bool Usable(double rate, double cutoffHz) { return rate > 0 && cutoffHz > 0 && cutoffHz < rate / 2; }

typedef double Pair __attribute__((vector_size(16)));
typedef float Quad4 __attribute__((vector_size(16)));
static_assert(kLanes == 4);

// Pass over kLanes interleaved signals at once: the operations of Pass in its
// order, each signal in one element of a vector (two pairs of doubles, which
// share the coefficients and keep every state in a register).
void PassLanes(float* x, size_t n, liquid_iirdes_bandtype band, unsigned order, float fc, bool backward,
               bool keepOffset) {
    if (n == 0) return;
    const unsigned sections = (order + 1) / 2;
    std::vector<float> b, a;
    if (!DesignSections(band, order, fc, &b, &a)) return;
    auto load = [x](size_t i) {
        Quad4 v;
        std::memcpy(&v, x + i * kLanes, sizeof v);
        return v;
    };
    auto store = [x](size_t i, Quad4 v) { std::memcpy(x + i * kLanes, &v, sizeof v); };
    const Quad4 offset = load(backward ? n - 1 : 0);
    const Pair offLo = {offset[0], offset[1]}, offHi = {offset[2], offset[3]};
    for (unsigned k = 0; k < sections; ++k) {
        const double b0 = b[3 * k], b1 = b[3 * k + 1], b2 = b[3 * k + 2];
        const double a1 = a[3 * k + 1], a2 = a[3 * k + 2];
        const Pair vb0 = {b0, b0}, vb1 = {b1, b1}, vb2 = {b2, b2}, va1 = {a1, a1}, va2 = {a2, a2};
        Pair z1lo = {0, 0}, z2lo = {0, 0}, z1hi = {0, 0}, z2hi = {0, 0};
        auto step = [&](size_t i) {
            const Quad4 v = load(i);
            Pair lo = {v[0], v[1]}, hi = {v[2], v[3]};
            if (k == 0) {
                lo = lo - offLo;
                hi = hi - offHi;
            }
            const Pair outLo = vb0 * lo + z1lo, outHi = vb0 * hi + z1hi;
            z1lo = vb1 * lo - va1 * outLo + z2lo;
            z1hi = vb1 * hi - va1 * outHi + z2hi;
            z2lo = vb2 * lo - va2 * outLo;
            z2hi = vb2 * hi - va2 * outHi;
            const Quad4 out = {static_cast<float>(outLo[0]), static_cast<float>(outLo[1]), static_cast<float>(outHi[0]),
                               static_cast<float>(outHi[1])};
            store(i, out);
        };
        if (backward)
            for (size_t i = n; i-- > 0;) step(i);
        else
            for (size_t i = 0; i < n; ++i) step(i);
    }
    if (keepOffset)
        for (size_t i = 0; i < n; ++i) store(i, load(i) + offset);
}

}  // namespace

void HighPassZeroPhase(float* x, size_t n, double rate, double cutoffHz, unsigned order) {
    if (!Usable(rate, cutoffHz) || n < 2) return;
    const float fc = static_cast<float>(cutoffHz / rate);
    Pass(x, n, LIQUID_IIRDES_HIGHPASS, order, fc, false, false);
    Pass(x, n, LIQUID_IIRDES_HIGHPASS, order, fc, true, false);
}

void LowPassZeroPhase(float* x, size_t n, double rate, double cutoffHz, unsigned order) {
    if (!Usable(rate, cutoffHz) || n < 2) return;
    const float fc = static_cast<float>(cutoffHz / rate);
    Pass(x, n, LIQUID_IIRDES_LOWPASS, order, fc, false, true);
    Pass(x, n, LIQUID_IIRDES_LOWPASS, order, fc, true, true);
}

void BandPassZeroPhaseLanes(float* x, size_t n, double rate, double lowHz, double highHz, unsigned order) {
    if (n < 2) return;
    if (Usable(rate, lowHz)) {
        const float fc = static_cast<float>(lowHz / rate);
        PassLanes(x, n, LIQUID_IIRDES_HIGHPASS, order, fc, false, false);
        PassLanes(x, n, LIQUID_IIRDES_HIGHPASS, order, fc, true, false);
    }
    if (Usable(rate, highHz)) {
        const float fc = static_cast<float>(highHz / rate);
        PassLanes(x, n, LIQUID_IIRDES_LOWPASS, order, fc, false, true);
        PassLanes(x, n, LIQUID_IIRDES_LOWPASS, order, fc, true, true);
    }
}

void HighPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order) {
    HighPassZeroPhase(x.data(), x.size(), rate, cutoffHz, order);
}

void LowPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order) {
    LowPassZeroPhase(x.data(), x.size(), rate, cutoffHz, order);
}

void BandPassZeroPhase(std::vector<float>& x, double rate, double lowHz, double highHz, unsigned order) {
    HighPassZeroPhase(x, rate, lowHz, order);
    LowPassZeroPhase(x, rate, highHz, order);
}

std::vector<float> DecimateMean(const int16_t* x, size_t n, int factor) {
    factor = std::max(1, factor);
    std::vector<float> out((n + factor - 1) / factor);
    DecimateMean(x, n, factor, out.data());
    return out;
}

void DecimateMean(const int16_t* x, size_t n, int factor, float* out) {
    factor = std::max(1, factor);
    const size_t count = (n + factor - 1) / factor;
    for (size_t o = 0; o < count; ++o) {
        const size_t b = o * factor, e = std::min(n, b + factor);
        int64_t s = 0;
        for (size_t i = b; i < e; ++i) s += x[i];
        out[o] = static_cast<float>(static_cast<double>(s) / static_cast<double>(e - b));
    }
}

std::vector<float> DecimateMean(const float* x, size_t n, int factor) {
    if (factor <= 1) return std::vector<float>(x, x + n);
    std::vector<float> out((n + factor - 1) / factor);
    DecimateMean(x, n, factor, out.data());
    return out;
}

void DecimateMean(const float* x, size_t n, int factor, float* out) {
    if (factor <= 1) {
        std::copy(x, x + n, out);
        return;
    }
    const size_t count = (n + factor - 1) / factor;
    for (size_t o = 0; o < count; ++o) {
        const size_t b = o * factor, e = std::min(n, b + factor);
        double s = 0;
        for (size_t i = b; i < e; ++i) s += x[i];
        out[o] = static_cast<float>(s / static_cast<double>(e - b));
    }
}

namespace {
// Monotonic queue of indices in a plain vector (a deque costs more than the
// comparisons here).
template <typename Better>
std::vector<float> SlidingExtreme(const std::vector<float>& x, int half, Better better) {
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<float> out(x.size());
    if (half < 0) half = 0;
    std::vector<int64_t> q(x.size());
    int64_t head = 0, tail = 0;  // q[head, tail)
    int64_t next = 0;            // next index to enter the window
    for (int64_t i = 0; i < n; ++i) {
        const int64_t hi = std::min(n - 1, i + half);
        for (; next <= hi; ++next) {
            while (tail > head && !better(x[q[tail - 1]], x[next])) --tail;
            q[tail++] = next;
        }
        while (q[head] < i - half) ++head;
        out[i] = x[q[head]];
    }
    return out;
}
}  // namespace

std::vector<float> SlidingMax(const std::vector<float>& x, int half) {
    return SlidingExtreme(x, half, [](float a, float b) { return a > b; });
}

std::vector<float> SlidingMin(const std::vector<float>& x, int half) {
    return SlidingExtreme(x, half, [](float a, float b) { return a < b; });
}

std::vector<float> MovingAverage(const std::vector<float>& x, int half) {
    std::vector<float> out(x.size());
    MovingAverage(x.data(), x.size(), half, out.data());
    return out;
}

void MovingAverage(const float* x, size_t count, int half, float* out) {
    const int64_t n = static_cast<int64_t>(count);
    if (half < 0) half = 0;
    // The running sum from the start, kept in a ring of the window's length
    // instead of a cumulative array as long as the signal: the same sums in
    // the same order.
    // A power of two at least the window plus one: the index is masked, not divided.
    const int64_t ring = static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(2 * half + 2)));
    const int64_t mask = ring - 1;
    std::vector<double> cum(static_cast<size_t>(ring), 0.0);  // cum[k & mask] = sum of x[0, k)
    int64_t known = 0;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t b = std::max<int64_t>(0, i - half), e = std::min(n, i + half + 1);
        for (; known < e; ++known) cum[(known + 1) & mask] = cum[known & mask] + x[known];
        out[i] = static_cast<float>((cum[e & mask] - cum[b & mask]) / static_cast<double>(e - b));
    }
}

std::vector<float> TrailingAverage(const std::vector<float>& x, int window) {
    const int64_t n = static_cast<int64_t>(x.size());
    if (window < 1) window = 1;
    std::vector<float> out(x.size());
    double s = 0;
    for (int64_t i = 0; i < n; ++i) {
        s += x[i];
        if (i >= window) s -= x[i - window];
        out[i] = static_cast<float>(s / static_cast<double>(std::min<int64_t>(i + 1, window)));
    }
    return out;
}

std::vector<float> MedianFilter(const std::vector<float>& x, int half) {
    std::vector<float> out(x.size());
    MedianFilter(x.data(), x.size(), half, out.data());
    return out;
}

void MedianFilter(const float* x, size_t count, int half, float* out) {
    const int64_t n = static_cast<int64_t>(count);
    std::vector<float> w;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t b = std::max<int64_t>(0, i - half), e = std::min(n, i + half + 1);
        w.assign(x + b, x + e);
        auto mid = w.begin() + static_cast<int64_t>(w.size() / 2);
        std::nth_element(w.begin(), mid, w.end());
        out[i] = *mid;
    }
}

std::vector<float> RollingQuantile(const std::vector<float>& x, const std::vector<uint8_t>& mask, int before,
                                   int after, double q, float lo, float hi, int bins, int minCount,
                                   float fallback) {
    std::vector<float> out(x.size(), fallback);
    RollingQuantile(x.data(), mask.data(), x.size(), before, after, q, lo, hi, bins, minCount, fallback, out.data());
    return out;
}

void RollingQuantile(const float* x, const uint8_t* mask, size_t total, int before, int after, double q, float lo,
                     float hi, int bins, int minCount, float fallback, float* out) {
    const int64_t n = static_cast<int64_t>(total);
    if (n == 0 || bins < 1 || !(hi > lo)) {
        for (int64_t i = 0; i < n; ++i) out[i] = fallback;
        return;
    }
    const double scale = bins / static_cast<double>(hi - lo);
    auto binOf = [&](float v) {
        int b = static_cast<int>((v - lo) * scale);
        return std::clamp(b, 0, bins - 1);
    };
    std::vector<int> hist(bins, 0);
    int count = 0;
    // The quantile's bucket and the number of values below it, moved as the
    // window slides, so each step costs a few bucket moves, not a scan.
    int qbin = 0, below = 0;
    auto add = [&](int64_t j, int d) {
        if (j < 0 || j >= n || !mask[j]) return;
        const int b = binOf(x[j]);
        hist[b] += d;
        count += d;
        if (b < qbin) below += d;
    };
    for (int64_t j = 0; j <= std::min<int64_t>(n - 1, after); ++j) add(j, 1);
    float last = fallback;
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0) {
            add(i + after, 1);
            add(i - before - 1, -1);
        }
        if (count >= std::max(1, minCount)) {
            const int target = static_cast<int>(q * (count - 1));
            while (qbin < bins - 1 && below + hist[qbin] <= target) below += hist[qbin++];
            while (qbin > 0 && below > target) below -= hist[--qbin];
            last = static_cast<float>(lo + (qbin + 0.5) / scale);
        }
        out[i] = last;
    }
}

float Quantile(std::vector<float> values, double q) {
    return Quantile(values.data(), values.data() + values.size(), q);
}

float Quantile(float* first, float* last, double q) {
    if (first == last) return 0.0f;
    q = std::clamp(q, 0.0, 1.0);
    float* k = first + static_cast<int64_t>(q * static_cast<double>(last - first - 1));
    std::nth_element(first, k, last);
    return *k;
}

std::vector<Span> Runs(const std::vector<uint8_t>& mask, int64_t minLength) {
    return Runs(mask.data(), mask.size(), minLength);
}

std::vector<Span> Runs(const uint8_t* mask, size_t count, int64_t minLength) {
    std::vector<Span> out;
    const int64_t n = static_cast<int64_t>(count);
    int64_t i = 0;
    while (i < n) {
        if (!mask[i]) {
            ++i;
            continue;
        }
        int64_t j = i;
        while (j < n && mask[j]) ++j;
        if (j - i >= minLength) out.push_back({i, j});
        i = j;
    }
    return out;
}

void CloseGaps(std::vector<uint8_t>& mask, int64_t maxGap) { CloseGaps(mask.data(), mask.size(), maxGap); }

void CloseGaps(uint8_t* mask, size_t count, int64_t maxGap) {
    const int64_t n = static_cast<int64_t>(count);
    int64_t lastSet = -1;
    for (int64_t i = 0; i < n; ++i) {
        if (!mask[i]) continue;
        if (lastSet >= 0 && i - lastSet - 1 > 0 && i - lastSet - 1 < maxGap)
            std::fill(mask + lastSet + 1, mask + i, uint8_t{1});
        lastSet = i;
    }
}

int64_t MsToIndex(int64_t ms, double rate, int64_t count) {
    if (rate <= 0) return 0;
    const int64_t i = static_cast<int64_t>(std::llround(static_cast<double>(ms) * rate / 1000.0));
    return std::clamp<int64_t>(i, 0, count);
}

}  // namespace vsig
