#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/signal_spo2.h"

namespace {

// A 4 Hz SpO2 trace at `base` with dips of `depth` points: linear fall over
// `fallSec` from each start, then recovery over 10 s.
std::vector<int16_t> Trace(double seconds, int base, const std::vector<std::pair<double, int>>& dips,
                           double fallSec = 12) {
    const double rate = 4;
    std::vector<int16_t> v(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = i / rate;
        double value = base;
        for (auto [start, depth] : dips) {
            if (t >= start && t < start + fallSec) value = base - depth * (t - start) / fallSec;
            if (t >= start + fallSec && t < start + fallSec + 10) value = base - depth * (1 - (t - start - fallSec) / 10);
        }
        v[i] = static_cast<int16_t>(std::lround(value));
    }
    return v;
}

TEST(SpO2Analysis, FindsDesaturationsFromOnsetToNadir) {
    const auto v = Trace(600, 96, {{100, 5}, {300, 2}, {400, 12}});
    const auto r = vsig::AnalyseSpO2(v.data(), v.size(), 4, vsig::DesatSettings{});
    ASSERT_EQ(r.desaturations.size(), 2u);  // the 2-point dip is below the threshold
    EXPECT_NEAR(r.desaturations[0].beginMs, 100000, 3000);
    EXPECT_NEAR(r.desaturations[0].endMs, 112000, 1000);
    EXPECT_EQ(r.desaturations[0].drop, 5);
    EXPECT_EQ(r.desaturations[0].nadir, 91);
    EXPECT_EQ(r.desaturations[1].drop, 12);
    ASSERT_TRUE(r.hasMinimum);
    EXPECT_EQ(r.minimum, 84);
    EXPECT_NEAR(r.minimumMs, 412000, 1000);
}

TEST(SpO2Analysis, ThresholdsComeFromTheSettings) {
    const auto v = Trace(600, 96, {{100, 5}, {300, 2}});
    vsig::DesatSettings s;
    s.Desaturation = 2;
    EXPECT_EQ(vsig::AnalyseSpO2(v.data(), v.size(), 4, s).desaturations.size(), 2u);
    s.Desaturation = 6;
    EXPECT_EQ(vsig::AnalyseSpO2(v.data(), v.size(), 4, s).desaturations.size(), 0u);
    s.Desaturation = 3;
    s.MinTime = 20;  // the 12-s fall is too short
    EXPECT_EQ(vsig::AnalyseSpO2(v.data(), v.size(), 4, s).desaturations.size(), 0u);
}

TEST(SpO2Analysis, ProbeArtefactsAreNotDesaturations) {
    auto v = Trace(600, 96, {});
    for (size_t i = 800; i < 820; ++i) v[i] = 0;      // probe off: out of range
    for (size_t i = 1200; i < 1220; ++i) v[i] = 70;   // jump down and back: faster than MaxDrop
    const auto r = vsig::AnalyseSpO2(v.data(), v.size(), 4, vsig::DesatSettings{});
    EXPECT_TRUE(r.desaturations.empty());
    EXPECT_EQ(r.minimum, 96);
    ASSERT_EQ(r.artefactsMs.size(), 2u);
    EXPECT_LE(r.artefactsMs[0].begin, 200000);
    EXPECT_GE(r.artefactsMs[1].end, 305000);
}

TEST(SpO2Analysis, NoValidSampleGivesNoMinimum) {
    std::vector<int16_t> v(400, 0);
    const auto r = vsig::AnalyseSpO2(v.data(), v.size(), 4, vsig::DesatSettings{});
    EXPECT_FALSE(r.hasMinimum);
    EXPECT_TRUE(r.desaturations.empty());
    EXPECT_TRUE(vsig::AnalyseSpO2(nullptr, 0, 4, vsig::DesatSettings{}).desaturations.empty());
}

}  // namespace
