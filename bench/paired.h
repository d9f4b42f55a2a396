#pragma once

// Ratios taken pair by pair: the two sides run alternately, each pair gives
// one ratio, and the median of those is printed. A busy moment of a shared
// machine then slows both sides of a pair alike instead of one benchmark's
// whole run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Seconds of one call of f, after an untimed call of setup (when given).
inline double TimeCall(const std::function<void()>& f, const std::function<void()>& setup = {}) {
    if (setup) setup();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds of `calls` calls of f (each after an untimed setup), per call.
inline double TimeCalls(const std::function<void()>& f, int calls, const std::function<void()>& setup = {}) {
    if (!setup) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / calls;
    }
    double sum = 0;
    for (int i = 0; i < calls; ++i) sum += TimeCall(f, setup);
    return sum / calls;
}

// What runs before each call of a side, untimed (clearing what the call
// leaves, so that each call does the whole work).
struct Setups {
    std::function<void()> anchor, test;
};

// Runs anchor and test alternately for `pairs` pairs (the order swapped every
// other pair); a side faster than minSeconds is repeated within its turn so
// one turn lasts about that long. One untimed warm-up call of each first.
inline Paired RunPaired(const std::function<void()>& anchor, const std::function<void()>& test, int pairs,
                        double minSeconds = 0.05, const Setups& setups = {}) {
    if (setups.anchor) setups.anchor();
    anchor();
    if (setups.test) setups.test();
    test();
    auto callsFor = [&](const std::function<void()>& f, const std::function<void()>& setup) {
        const double once = TimeCall(f, setup);
        return once >= minSeconds || once <= 0 ? 1 : static_cast<int>(minSeconds / once) + 1;
    };
    const int na = callsFor(anchor, setups.anchor), nt = callsFor(test, setups.test);
    std::vector<double> ratios, as, ts;
    for (int p = 0; p < pairs; ++p) {
        double a = 0, t = 0;
        if (p % 2 == 0) {
            a = TimeCalls(anchor, na, setups.anchor);
            t = TimeCalls(test, nt, setups.test);
        } else {
            t = TimeCalls(test, nt, setups.test);
            a = TimeCalls(anchor, na, setups.anchor);
        }
        as.push_back(a);
        ts.push_back(t);
        if (a > 0) ratios.push_back(t / a);
    }
    return Paired{Median(ratios), Median(as), Median(ts), pairs};
}

// Takes "--pairs=N" out of the arguments (before the benchmark library sees
// them); the default when it is not given.
inline int TakePairsArgument(int* argc, char** argv, int fallback = 11) {
    int pairs = fallback;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            pairs = std::max(0, std::atoi(argv[i] + 8));
            for (int j = i; j + 1 < *argc; ++j) argv[j] = argv[j + 1];
            --*argc;
            --i;
        }
    }
    return pairs;
}

// "<what> = <ratio> (median of N pairs; test ms / anchor ms; target: ...)"; a
// target of 0 prints none.
inline void PrintPaired(const char* what, const Paired& p, double target) {
    if (target <= 0) {
        std::printf("%s = %.2f (median of %d pairs; %.3f ms / %.3f ms)\n", what, p.ratio, p.pairs, p.test * 1000,
                    p.anchor * 1000);
        std::fflush(stdout);
        return;
    }
    std::printf("%s = %.2f (median of %d pairs; %.3f ms / %.3f ms; target: at most %.2g)\n", what, p.ratio, p.pairs,
                p.test * 1000, p.anchor * 1000, target);
    std::fflush(stdout);
}

}  // namespace bench
