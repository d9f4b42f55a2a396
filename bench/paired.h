#pragma once

// Ratios taken pair by pair: the two sides run alternately, each pair gives
// one ratio, and the median of those is printed. A busy moment of a shared
// machine then slows both sides of a pair alike instead of one benchmark's
// whole run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Paired {
    double ratio = 0;    // median of the pairs' test / anchor
    double anchor = 0;   // median seconds of one anchor call
    double test = 0;     // median seconds of one test call
    int pairs = 0;
};

// Seconds of `calls` calls of f.
inline double TimeCalls(const std::function<void()>& f, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
}

// Runs anchor and test alternately for `pairs` pairs (the order swapped every
// other pair); a side faster than minSeconds is repeated within its turn so
// one turn lasts about that long. One untimed warm-up call of each first.
inline Paired RunPaired(const std::function<void()>& anchor, const std::function<void()>& test, int pairs,
                        double minSeconds = 0.05) {
    anchor();
    test();
    auto callsFor = [&](const std::function<void()>& f) {
        const double once = TimeCalls(f, 1);
        return once >= minSeconds || once <= 0 ? 1 : static_cast<int>(minSeconds / once) + 1;
    };
    const int na = callsFor(anchor), nt = callsFor(test);
    std::vector<double> ratios, as, ts;
    for (int p = 0; p < pairs; ++p) {
        double a = 0, t = 0;
        if (p % 2 == 0) {
            a = TimeCalls(anchor, na);
            t = TimeCalls(test, nt);
        } else {
            t = TimeCalls(test, nt);
            a = TimeCalls(anchor, na);
        }
        as.push_back(a);
        ts.push_back(t);
        if (a > 0) ratios.push_back(t / a);
    }
    return Paired{Median(ratios), Median(as), Median(ts), pairs};
}

inline void PrintPaired(const char* what, const Paired& p, double target) {
    std::printf("%s = %.2f (median of %d pairs; %.3f ms / %.3f ms; target: at most %.2g)\n", what, p.ratio, p.pairs,
                p.test * 1000, p.anchor * 1000, target);
    std::fflush(stdout);
}

}  // namespace bench
