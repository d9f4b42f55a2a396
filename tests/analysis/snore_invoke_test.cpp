#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/channel_filter.h"
#include "analysis/signal_sleep.h"
#include "app/utilities.h"
#include "tools/fixtures/fixtures.h"

namespace {

// Quiet noise with 37 Hz bursts: (start s, length s).
std::vector<int16_t> Sound(double seconds, const std::vector<std::pair<double, double>>& bursts, double rate = 100) {
    std::vector<int16_t> v(static_cast<size_t>(seconds * rate));
    uint32_t seed = 12345;
    for (size_t i = 0; i < v.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = i / rate;
        double x = 20.0 * ((seed >> 16) / 65536.0 - 0.5);
        for (auto [b, len] : bursts)
            if (t >= b && t < b + len) x += 1500 * std::sin(M_PI * (t - b) / len) * std::sin(2 * M_PI * 37 * t);
        v[i] = static_cast<int16_t>(std::lround(x));
    }
    return v;
}

TEST(SnoreAnalysis, BurstsWithinTheDurationLimits) {
    const auto v = Sound(300, {{50, 1.5}, {100, 1.2}, {150, 0.1}, {200, 8.0}});
    const auto r = vsig::DetectSnores(v.data(), v.size(), 100, vsig::SnoreSettings{});
    // 0.1 s is below MinDuration, 8 s above MaxDuration.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0].begin, 50000, 400);
    EXPECT_NEAR(r[0].end, 51500, 400);
    EXPECT_NEAR(r[1].begin, 100000, 400);
    vsig::SnoreSettings s;
    s.MaxDuration = 10000;
    EXPECT_EQ(vsig::DetectSnores(v.data(), v.size(), 100, s).size(), 3u);
    s.Ratio = 1000;  // nothing is that loud
    EXPECT_TRUE(vsig::DetectSnores(v.data(), v.size(), 100, s).empty());
}

// The QEL310 card has no microphone: its snore signal is the nasal pressure,
// band-passed as its channel settings say. Snores on a realistic night (noise
// floor, movement, saturation) are found there, and little else.
TEST(SnoreAnalysis, SnoresOnTheNasalPressureOfARealisticNight) {
    for (uint64_t seed : {3u, 8u}) {
        fixtures::NightPlan plan;
        plan.model = "QEL310";
        plan.hours = 1.0;
        plan.seed = seed;
        plan.noise = true;
        plan.realistic = fixtures::RealisticOptions::All();
        const fixtures::Night night = fixtures::Generate(plan);
        const fixtures::Channel* pressure = night.Find(fixtures::SignalKind::Flow);
        ASSERT_NE(pressure, nullptr);
        ASSERT_EQ(pressure->plan.rate, 200);
        std::vector<int16_t> v = pressure->digital;
        ChannelFilterSettings band;
        band.LFCutoff = 10;
        band.HFCutoff = 80;
        ASSERT_TRUE(ChannelFilter::Design(band, 200).ApplyToSamples(v.data(), v.size()));
        const auto found = vsig::DetectSnores(v.data(), v.size(), 200, vsig::SnoreSettings{});
        size_t truth = 0, matched = 0;
        for (const fixtures::Event& e : night.events) {
            if (e.type != fixtures::EventType::Snore) continue;
            ++truth;
            for (const vsig::Span& s : found)
                if (s.begin < e.endMs && s.end > e.beginMs) {
                    ++matched;
                    break;
                }
        }
        ASSERT_GT(truth, 50u) << seed;
        EXPECT_GE(matched, truth * 95 / 100) << seed;
        // Movement shakes the cannula as loudly as a snore: only a burst
        // elsewhere is a false one.
        size_t stray = 0;
        for (const vsig::Span& s : found) {
            bool explained = false;
            for (const fixtures::Event& e : night.events)
                if ((e.type == fixtures::EventType::Snore || e.type == fixtures::EventType::MovementArtefact) &&
                    s.begin < e.endMs + 1000 && s.end > e.beginMs - 1000)
                    explained = true;
            stray += explained ? 0 : 1;
        }
        EXPECT_LE(stray, truth * 5 / 100) << seed;
    }
}

TEST(EyeMovementAnalysis, EpochsStagedByEyeAndChinLevels) {
    const double rate = 50;
    const size_t n = static_cast<size_t>(600 * rate);  // 20 epochs
    std::vector<int16_t> eog(n), emg(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / rate;
        const int epoch = static_cast<int>(t / 30);
        eog[i] = static_cast<int16_t>((epoch == 5 ? 600 : 100) * std::sin(2 * M_PI * 0.5 * t));
        emg[i] = static_cast<int16_t>((epoch >= 10 && epoch < 12 ? 900 : 100) * std::sin(2 * M_PI * 20 * t));
    }
    const auto spans = vsig::StageEpochs(eog.data(), n, rate, emg.data(), n, rate, &SortByMagnitude);
    auto stageAt = [&](int64_t ms) {
        for (const auto& s : spans)
            if (ms >= s.beginMs && ms < s.endMs) return s.stage;
        return vsig::SleepStage::S2;
    };
    EXPECT_EQ(stageAt(5 * 30000 + 1000), vsig::SleepStage::S0);   // eye movement far above the night's
    EXPECT_EQ(stageAt(10 * 30000 + 1000), vsig::SleepStage::S0);  // chin tone high
    EXPECT_EQ(stageAt(1000), vsig::SleepStage::S2);
    EXPECT_EQ(spans.back().endMs, 600000);
    // Spans are merged: S2, S0, S2, S0, S2.
    EXPECT_EQ(spans.size(), 5u);
    // Only one channel: still staged.
    EXPECT_FALSE(vsig::StageEpochs(nullptr, 0, 0, emg.data(), n, rate, &SortByMagnitude).empty());
    // The level sort agrees with a plain sort by magnitude.
    EXPECT_EQ(vsig::EpochLevel(emg.data(), 1500, &SortByMagnitude), vsig::EpochLevel(emg.data(), 1500, nullptr));
}

}  // namespace
