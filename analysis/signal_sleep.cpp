#include "analysis/signal_sleep.h"
#include "analysis/signal_scratch.h"

#include <algorithm>
#include <cmath>

namespace vsig {

namespace {
constexpr int kBackgroundSec = 60;
constexpr double kEpochSec = 30.0;
constexpr double kWakeFactor = 2.0;
constexpr double kLightFactor = 1.4;
// Below one digital step of spread a window carries no signal.
constexpr float kFlatLevel = 1.0f;
}  // namespace

std::vector<Span> DetectSnores(const int16_t* samples, size_t count, double rate, const SnoreSettings& s) {
    std::vector<Span> out;
    if (count == 0 || rate <= 0) return out;
    const int64_t win = std::max<int64_t>(1, static_cast<int64_t>(std::lround(s.AnaWindow * rate / 1000.0)));
    const int64_t n = static_cast<int64_t>(count);
    const int64_t windows = n / win;
    if (windows == 0) return out;
    Track<float> level(static_cast<size_t>(windows));
    for (int64_t w = 0; w < windows; ++w) {
        const int16_t* p = samples + w * win;
        int64_t sum = 0, sq = 0;
        for (int64_t i = 0; i < win; ++i) {
            sum += p[i];
            sq += static_cast<int64_t>(p[i]) * p[i];
        }
        const double mean = static_cast<double>(sum) / static_cast<double>(win);
        const double var = static_cast<double>(sq) / static_cast<double>(win) - mean * mean;
        level[w] = static_cast<float>(std::sqrt(std::max(0.0, var)));
    }
    const double winSec = static_cast<double>(win) / rate;
    const int ctx = std::max(1, static_cast<int>(kBackgroundSec / winSec));
    float hi = 1.0f;
    {
        Track<float> copy = level;
        hi = std::max(1.0f, Quantile(copy.begin(), copy.end(), 0.999) * 1.5f);
    }
    // A flat window (a saturated or lost signal) holds no sound at all: it is
    // not the quiet background, or the noise around it would pass for snoring.
    Track<uint8_t> heard(level.size());
    for (size_t w = 0; w < level.size(); ++w) heard[w] = level[w] >= kFlatLevel;
    Track<float> quiet(level.size());
    RollingQuantile(level.data(), heard.data(), level.size(), ctx, ctx, 0.2, 0.0f, hi, 1024, 1, 0.0f, quiet.data());
    heard = Track<uint8_t>();
    Track<uint8_t> loud(static_cast<size_t>(windows));
    for (int64_t w = 0; w < windows; ++w) loud[w] = level[w] > s.Ratio * std::max(quiet[w], 1.0f);
    CloseGaps(loud.data(), loud.size(), 2);
    for (const Span& r : Runs(loud.data(), loud.size())) {
        const int64_t b = IndexToMs(static_cast<double>(r.begin * win), rate);
        const int64_t e = IndexToMs(static_cast<double>(r.end * win), rate);
        if (e - b >= s.MinDuration && e - b <= s.MaxDuration) out.push_back({b, e});
    }
    return out;
}

double EpochLevel(const int16_t* samples, size_t count, MagnitudeSort sort) {
    if (count == 0) return 0.0;
    double mean = 0;
    for (size_t i = 0; i < count; ++i) mean += samples[i];
    mean /= static_cast<double>(count);
    std::vector<int16_t> v(count);
    std::vector<int32_t> idx(count);
    for (size_t i = 0; i < count; ++i) {
        v[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] - mean), -32767L, 32767L));
        idx[i] = static_cast<int32_t>(i);
    }
    if (sort) {
        sort(v.data(), 0, static_cast<int>(count) - 1, idx.data());
    } else {
        std::sort(v.begin(), v.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    }
    return std::abs(v[static_cast<size_t>(0.95 * static_cast<double>(count - 1))]);
}

namespace {
std::vector<double> Levels(const int16_t* x, size_t n, double rate, size_t epochs, MagnitudeSort sort) {
    std::vector<double> out;
    if (!x || n == 0 || rate <= 0) return out;
    const size_t per = static_cast<size_t>(kEpochSec * rate);
    for (size_t e = 0; e < epochs; ++e) {
        const size_t b = e * per;
        out.push_back(b < n ? EpochLevel(x + b, std::min(per, n - b), sort) : 0.0);
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
}  // namespace

std::vector<StageSpan> StageEpochs(const int16_t* eog, size_t eogCount, double eogRate, const int16_t* emg,
                                   size_t emgCount, double emgRate, MagnitudeSort sort) {
    std::vector<StageSpan> out;
    double seconds = 0;
    if (eog && eogRate > 0) seconds = std::max(seconds, eogCount / eogRate);
    if (emg && emgRate > 0) seconds = std::max(seconds, emgCount / emgRate);
    const size_t epochs = static_cast<size_t>(seconds / kEpochSec);
    if (epochs == 0) return out;
    const std::vector<double> eo = Levels(eog, eogCount, eogRate, epochs, sort);
    const std::vector<double> em = Levels(emg, emgCount, emgRate, epochs, sort);
    const double eoRef = Median(eo), emRef = Median(em);
    for (size_t e = 0; e < epochs; ++e) {
        const bool eyeHigh = !eo.empty() && eoRef > 0 && eo[e] > kWakeFactor * eoRef;
        const bool eyeRaised = !eo.empty() && eoRef > 0 && eo[e] > kLightFactor * eoRef;
        const bool toneHigh = !em.empty() && emRef > 0 && em[e] > kWakeFactor * emRef;
        const SleepStage st = (eyeHigh || toneHigh) ? SleepStage::S0 : eyeRaised ? SleepStage::S1 : SleepStage::S2;
        const int64_t b = static_cast<int64_t>(e * kEpochSec * 1000), en = static_cast<int64_t>((e + 1) * kEpochSec * 1000);
        if (!out.empty() && out.back().stage == st && out.back().endMs == b)
            out.back().endMs = en;
        else
            out.push_back({st, b, en});
    }
    return out;
}

}  // namespace vsig
