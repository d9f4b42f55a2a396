#include "analysis/signal_dsp.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace vsig {

std::vector<float> ToFloat(const int16_t* samples, size_t count) {
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(samples[i]);
    return out;
}

namespace {

// One pass of a liquid-dsp Butterworth section over x, in place, forward or
// backward, primed on the pass's first value so an offset gives no transient.
void Pass(std::vector<float>& x, liquid_iirdes_bandtype band, unsigned order, float fc, bool backward,
          bool keepOffset) {
    if (x.empty()) return;
    iirfilt_rrrf q = iirfilt_rrrf_create_prototype(LIQUID_IIRDES_BUTTER, band, LIQUID_IIRDES_SOS, order, fc,
                                                   0.0f, 1.0f, 60.0f);
    if (!q) return;
    const size_t n = x.size();
    const float offset = backward ? x[n - 1] : x[0];
    for (float& v : x) v -= offset;
    if (backward) std::reverse(x.begin(), x.end());
    iirfilt_rrrf_execute_block(q, x.data(), static_cast<unsigned>(n), x.data());
    if (backward) std::reverse(x.begin(), x.end());
    if (keepOffset)
        for (float& v : x) v += offset;
    iirfilt_rrrf_destroy(q);
}

bool Usable(double rate, double cutoffHz) { return rate > 0 && cutoffHz > 0 && cutoffHz < rate / 2; }

}  // namespace

void HighPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order) {
    if (!Usable(rate, cutoffHz) || x.size() < 2) return;
    const float fc = static_cast<float>(cutoffHz / rate);
    Pass(x, LIQUID_IIRDES_HIGHPASS, order, fc, false, false);
    Pass(x, LIQUID_IIRDES_HIGHPASS, order, fc, true, false);
}

void LowPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order) {
    if (!Usable(rate, cutoffHz) || x.size() < 2) return;
    const float fc = static_cast<float>(cutoffHz / rate);
    Pass(x, LIQUID_IIRDES_LOWPASS, order, fc, false, true);
    Pass(x, LIQUID_IIRDES_LOWPASS, order, fc, true, true);
}

void BandPassZeroPhase(std::vector<float>& x, double rate, double lowHz, double highHz, unsigned order) {
    HighPassZeroPhase(x, rate, lowHz, order);
    LowPassZeroPhase(x, rate, highHz, order);
}

std::vector<float> DecimateMean(const float* x, size_t n, int factor) {
    if (factor <= 1) return std::vector<float>(x, x + n);
    std::vector<float> out((n + factor - 1) / factor);
    for (size_t o = 0; o < out.size(); ++o) {
        const size_t b = o * factor, e = std::min(n, b + factor);
        double s = 0;
        for (size_t i = b; i < e; ++i) s += x[i];
        out[o] = static_cast<float>(s / static_cast<double>(e - b));
    }
    return out;
}

namespace {
template <typename Better>
std::vector<float> SlidingExtreme(const std::vector<float>& x, int half, Better better) {
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<float> out(x.size());
    if (half < 0) half = 0;
    std::deque<int64_t> dq;
    int64_t next = 0;  // next index to enter the window
    for (int64_t i = 0; i < n; ++i) {
        const int64_t hi = std::min(n - 1, i + half);
        while (next <= hi) {
            while (!dq.empty() && !better(x[dq.back()], x[next])) dq.pop_back();
            dq.push_back(next++);
        }
        while (dq.front() < i - half) dq.pop_front();
        out[i] = x[dq.front()];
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
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<double> cum(n + 1, 0.0);
    for (int64_t i = 0; i < n; ++i) cum[i + 1] = cum[i] + x[i];
    std::vector<float> out(x.size());
    for (int64_t i = 0; i < n; ++i) {
        const int64_t b = std::max<int64_t>(0, i - half), e = std::min(n, i + half + 1);
        out[i] = static_cast<float>((cum[e] - cum[b]) / static_cast<double>(e - b));
    }
    return out;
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
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<float> out(x.size());
    std::vector<float> w;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t b = std::max<int64_t>(0, i - half), e = std::min(n, i + half + 1);
        w.assign(x.begin() + b, x.begin() + e);
        auto mid = w.begin() + static_cast<int64_t>(w.size() / 2);
        std::nth_element(w.begin(), mid, w.end());
        out[i] = *mid;
    }
    return out;
}

std::vector<float> RollingQuantile(const std::vector<float>& x, const std::vector<uint8_t>& mask, int before,
                                   int after, double q, float lo, float hi, int bins, int minCount,
                                   float fallback) {
    const int64_t n = static_cast<int64_t>(x.size());
    std::vector<float> out(x.size(), fallback);
    if (n == 0 || bins < 1 || !(hi > lo)) return out;
    const double scale = bins / static_cast<double>(hi - lo);
    auto binOf = [&](float v) {
        int b = static_cast<int>((v - lo) * scale);
        return std::clamp(b, 0, bins - 1);
    };
    std::vector<int> hist(bins, 0);
    int count = 0;
    auto add = [&](int64_t j, int d) {
        if (j < 0 || j >= n || !mask[j]) return;
        hist[binOf(x[j])] += d;
        count += d;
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
            int acc = 0, b = 0;
            for (; b < bins; ++b) {
                acc += hist[b];
                if (acc > target) break;
            }
            last = static_cast<float>(lo + (std::min(b, bins - 1) + 0.5) / scale);
        }
        out[i] = last;
    }
    return out;
}

float Quantile(std::vector<float> values, double q) {
    if (values.empty()) return 0.0f;
    q = std::clamp(q, 0.0, 1.0);
    auto k = values.begin() + static_cast<int64_t>(q * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), k, values.end());
    return *k;
}

std::vector<Span> Runs(const std::vector<uint8_t>& mask, int64_t minLength) {
    std::vector<Span> out;
    const int64_t n = static_cast<int64_t>(mask.size());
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

void CloseGaps(std::vector<uint8_t>& mask, int64_t maxGap) {
    const int64_t n = static_cast<int64_t>(mask.size());
    int64_t lastSet = -1;
    for (int64_t i = 0; i < n; ++i) {
        if (!mask[i]) continue;
        if (lastSet >= 0 && i - lastSet - 1 > 0 && i - lastSet - 1 < maxGap)
            std::fill(mask.begin() + lastSet + 1, mask.begin() + i, uint8_t{1});
        lastSet = i;
    }
}

int64_t MsToIndex(int64_t ms, double rate, int64_t count) {
    if (rate <= 0) return 0;
    const int64_t i = static_cast<int64_t>(std::llround(static_cast<double>(ms) * rate / 1000.0));
    return std::clamp<int64_t>(i, 0, count);
}

}  // namespace vsig
