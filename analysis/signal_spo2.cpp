#include "analysis/signal_spo2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "analysis/signal_scratch.h"

namespace vsig {

namespace {

// Marks samples outside the valid range and the spans a probe artefact
// spoils: a change faster than MaxDrop per second starts a span that lasts
// until the signal is back near its level before the jump (at most MaxTime).
Track<uint8_t> UsableMask(const int16_t* v, int64_t n, int step, const DesatSettings& s, int64_t maxSpan) {
    Track<uint8_t> ok(static_cast<size_t>(n), 1);
    for (int64_t i = 0; i < n; ++i)
        if (v[i] < s.MinSpO2 || v[i] > s.MaxSpO2) ok[i] = 0;
    int64_t i = step;
    while (i < n) {
        if (!ok[i] || !ok[i - step] || std::abs(v[i] - v[i - step]) <= s.MaxDrop) {
            ++i;
            continue;
        }
        const int level = v[i - step];
        int64_t end = i + 1;
        if (v[i] < level) {
            // A sudden fall: unusable until the level comes back.
            int64_t j = i;
            while (j < n && j - i <= maxSpan && ok[j] && v[j] < level - s.Desaturation + 1) ++j;
            if (j < n && j - i <= maxSpan) end = j;
        }
        const int64_t b = std::max<int64_t>(0, i - step), e = std::min<int64_t>(n, end + step);
        std::fill(ok.begin() + b, ok.begin() + e, uint8_t{0});
        i = e;
    }
    return ok;
}

}  // namespace

SpO2Analysis AnalyseSpO2(const int16_t* v, size_t count, double rate, const DesatSettings& s) {
    SpO2Analysis out;
    const int64_t n = static_cast<int64_t>(count);
    if (n == 0 || rate <= 0) return out;
    const int step = std::max(1, static_cast<int>(std::lround(rate)));
    const int64_t window = std::max<int64_t>(1, static_cast<int64_t>(s.MaxTime * rate));
    const Track<uint8_t> ok = UsableMask(v, n, step, s, window);

    {
        Track<uint8_t> bad(ok.size());
        for (int64_t i = 0; i < n; ++i) bad[i] = !ok[i];
        for (const Span& a : Runs(bad.data(), bad.size())) out.artefactsMs.push_back({IndexToMs(a.begin, rate), IndexToMs(a.end, rate)});
    }

    for (int64_t i = 0; i < n; ++i) {
        if (!ok[i]) continue;
        if (!out.hasMinimum || v[i] < out.minimum) {
            out.hasMinimum = true;
            out.minimum = v[i];
            out.minimumMs = IndexToMs(static_cast<double>(i), rate);
        }
    }

    const int recovery = std::max(1, s.SwingInd);
    const int half = std::max(1, step / 2);
    for (const Span& run : Runs(ok.data(), ok.size())) {
        // Median over about a second takes out single-sample jitter.
        const int64_t m = run.length();
        Track<float> x(static_cast<size_t>(m));
        {
            Track<float> raw(static_cast<size_t>(m));
            for (int64_t i = 0; i < m; ++i) raw[i] = static_cast<float>(v[run.begin + i]);
            MedianFilter(raw.data(), raw.size(), half, x.data());
        }
        std::deque<int64_t> dq;  // trailing maxima, latest equal value in front
        int64_t floorIdx = 0;
        bool falling = false;
        int64_t onset = 0, nadirIdx = 0;
        float peak = 0, nadir = 0;
        auto finish = [&](int64_t i) {
            const double secs = static_cast<double>(nadirIdx - onset) / rate;
            const int drop = static_cast<int>(std::lround(peak - nadir));
            if (drop >= s.Desaturation && secs >= s.MinTime && secs <= s.MaxTime) {
                DesatEvent e;
                e.beginMs = IndexToMs(static_cast<double>(run.begin + onset), rate);
                e.endMs = IndexToMs(static_cast<double>(run.begin + nadirIdx), rate);
                e.drop = drop;
                e.nadir = static_cast<int>(std::lround(nadir));
                out.desaturations.push_back(e);
            }
            falling = false;
            floorIdx = nadirIdx;
            dq.clear();
            for (int64_t k = nadirIdx; k <= i; ++k) {
                while (!dq.empty() && x[dq.back()] <= x[k]) dq.pop_back();
                dq.push_back(k);
            }
        };
        for (int64_t i = 0; i < m; ++i) {
            if (falling) {
                if (x[i] < nadir) {
                    nadir = x[i];
                    nadirIdx = i;
                }
                if (x[i] >= nadir + recovery || i - onset > window) finish(i);
                continue;
            }
            while (!dq.empty() && x[dq.back()] <= x[i]) dq.pop_back();
            dq.push_back(i);
            while (dq.front() < std::max(floorIdx, i - window)) dq.pop_front();
            if (x[dq.front()] - x[i] >= s.Desaturation) {
                falling = true;
                onset = dq.front();
                peak = x[onset];
                nadir = x[i];
                nadirIdx = i;
            }
        }
        if (falling) finish(m - 1);
    }
    return out;
}

}  // namespace vsig
