#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/signal_heart.h"
#include "tools/fixtures/fixtures.h"

namespace {

// An ECG of narrow R waves at the given beat times (s), 200 samples a second.
std::vector<int16_t> Ecg(double seconds, const std::vector<double>& beats, double rate = 200) {
    std::vector<int16_t> v(static_cast<size_t>(seconds * rate));
    for (double b : beats) {
        const int64_t c = std::llround(b * rate);
        for (int64_t i = std::max<int64_t>(0, c - 10); i < std::min<int64_t>(v.size(), c + 10); ++i) {
            const double dt = (i - c) / rate;
            v[i] = static_cast<int16_t>(v[i] + 2000 * std::exp(-0.5 * (dt / 0.01) * (dt / 0.01)));
        }
    }
    return v;
}

std::vector<double> Beats(double from, double to, double bpm) {
    std::vector<double> b;
    for (double t = from; t < to; t += 60.0 / bpm) b.push_back(t);
    return b;
}

int32_t At(const std::vector<char>& b, int offset) {
    int32_t v;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

TEST(HeartAnalysis, RPeaksGiveTheRateItsExtremesAndChanges) {
    // 60 per minute, 30 s at 90 per minute from 300 s, back to 60.
    std::vector<double> beats = Beats(0.5, 300, 60);
    const std::vector<double> fast = Beats(300, 330, 90);
    beats.insert(beats.end(), fast.begin(), fast.end());
    const std::vector<double> rest = Beats(330.5, 600, 60);
    beats.insert(beats.end(), rest.begin(), rest.end());
    const auto ecg = Ecg(600, beats);
    const auto r = vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, vsig::HeartSettings{});
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(static_cast<double>(r.rPeaks.size()), static_cast<double>(beats.size()), 1.0);
    EXPECT_EQ(r.maximum, 90);
    EXPECT_EQ(r.minimum, 60);
    EXPECT_NEAR(r.maximumIndex / 200.0, 315, 16);
    EXPECT_NEAR(r.mean, vsig::MeanHeartRate(r.rPeaks, 200), 1.0);
    int acc = 0;
    for (const auto& e : r.events)
        if (e.kind == vsig::HeartEventKind::Acceleration) {
            ++acc;
            EXPECT_NEAR(e.beginMs, 300000, 3000);
            EXPECT_EQ(e.parameter, 90);
        }
    EXPECT_EQ(acc, 1);

    const std::vector<char> file = r.ResultFileBytes();
    ASSERT_EQ(file.size(), 44u);
    EXPECT_EQ(At(file, 0), static_cast<int32_t>(r.rPeaks.size()));
    EXPECT_EQ(At(file, 16), 90);
    EXPECT_EQ(At(file, 20), 60);
    EXPECT_EQ(At(file, 24), r.maximumIndex);
    EXPECT_EQ(At(file, 32), r.average);

    // A change smaller than MinChange is no acceleration.
    vsig::HeartSettings s;
    s.MinChange = 40;
    for (const auto& e : vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, s).events)
        EXPECT_NE(e.kind, vsig::HeartEventKind::Acceleration);
}

TEST(HeartAnalysis, AnEarlyBeatIsAnArrhythmia) {
    std::vector<double> beats = Beats(0.5, 120, 60);
    beats.insert(std::upper_bound(beats.begin(), beats.end(), 60.1), 60.1);  // 600 ms after the beat at 59.5
    const auto ecg = Ecg(120, beats);
    const auto r = vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, vsig::HeartSettings{});
    int arrhythmias = 0;
    for (const auto& e : r.events)
        if (e.kind == vsig::HeartEventKind::Arrhythmia) {
            ++arrhythmias;
            EXPECT_NEAR(e.beginMs, 59500, 500);
        }
    EXPECT_EQ(arrhythmias, 1);
    EXPECT_EQ(r.average, 60);  // the irregular intervals stay out of the mean
}

TEST(HeartAnalysis, FlatOrShortSignalsGiveNoRate) {
    std::vector<int16_t> flat(200 * 60, 0);
    EXPECT_FALSE(vsig::AnalyseHeart(flat.data(), flat.size(), 200, vsig::HeartSettings{}).valid);
    EXPECT_TRUE(vsig::DetectRPeaks(flat.data(), flat.size(), 20).empty());  // too slow for R waves
    EXPECT_EQ(vsig::AnalyseHeart(flat.data(), flat.size(), 200, vsig::HeartSettings{}).ResultFileBytes().size(), 44u);
}

TEST(PulseAnalysis, MeanAndExtremesSkipDropouts) {
    std::vector<int16_t> pulse(600, 70);
    for (int i = 100; i < 130; ++i) pulse[i] = 95;  // a real rise
    pulse[300] = 250;                               // one-sample spike
    for (int i = 400; i < 420; ++i) pulse[i] = 0;   // probe off
    const auto r = vsig::AnalysePulse(pulse.data(), pulse.size(), 1);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.maximum, 95);
    EXPECT_NEAR(r.maximumMs, 100000, 5000);
    EXPECT_EQ(r.minimum, 70);
    EXPECT_NEAR(r.mean, (70.0 * 549 + 95 * 30 + 250) / 580, 1e-9);
    ASSERT_EQ(r.invalidMs.size(), 1u);  // the probe-off stretch cannot be scored
    EXPECT_EQ(r.invalidMs[0].begin, 400000);
    EXPECT_EQ(r.invalidMs[0].end, 420000);
    std::vector<int16_t> none(100, 0);
    EXPECT_FALSE(vsig::AnalysePulse(none.data(), none.size(), 1).valid);
}

// A movement burst with spikes at 180 per minute in it, on a heart beating
// 60 per minute: the burst is an artefact, and neither its spikes nor the
// intervals across it count.
TEST(HeartAnalysis, BeatsInAnArtefactAreIgnored) {
    std::vector<double> beats = Beats(0.5, 600, 60);
    const std::vector<double> burst = Beats(300, 312, 180);
    std::vector<double> all = beats;
    all.insert(all.end(), burst.begin(), burst.end());
    std::sort(all.begin(), all.end());
    auto ecg = Ecg(600, all);
    uint32_t z = 11;
    for (size_t i = 300 * 200; i < 312 * 200; ++i) {
        z = z * 1664525u + 1013904223u;
        ecg[i] = static_cast<int16_t>(ecg[i] + static_cast<int>(z >> 22) - 512);  // broadband, +-512
    }
    const auto r = vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, vsig::HeartSettings{});
    ASSERT_TRUE(r.valid);
    EXPECT_LE(r.maximum, 62);
    EXPECT_GE(r.minimum, 58);
    EXPECT_NEAR(r.mean, 60, 1);
    ASSERT_EQ(r.artefactsMs.size(), 1u);
    EXPECT_LE(r.artefactsMs[0].begin, 300000);
    EXPECT_GE(r.artefactsMs[0].end, 312000);
    EXPECT_LE(r.artefactsMs[0].end - r.artefactsMs[0].begin, 16000);
    for (const auto& e : r.events) EXPECT_NE(e.kind, vsig::HeartEventKind::Acceleration) << e.beginMs;

    // Clean, the same heart gives no artefact.
    const auto clean = Ecg(600, beats);
    EXPECT_TRUE(vsig::AnalyseHeart(clean.data(), clean.size(), 200, vsig::HeartSettings{}).artefactsMs.empty());
}

// Clean-looking spikes between the beats for a minute double the rate: a new
// rhythm by the ECG alone, but the pulse beside it stays at 60, so the
// stretch is doubtful and not reported.
TEST(HeartAnalysis, HeartRateFarFromThePulseIsDoubtful) {
    std::vector<double> beats = Beats(0.5, 600, 60);
    const std::vector<double> extra = Beats(201, 261, 60);
    beats.insert(beats.end(), extra.begin(), extra.end());
    std::sort(beats.begin(), beats.end());
    const auto ecg = Ecg(600, beats);
    const auto alone = vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, vsig::HeartSettings{});
    EXPECT_GE(alone.maximum, 110);
    EXPECT_TRUE(alone.doubtfulMs.empty());

    std::vector<int16_t> pulse(600 * 5, 60);
    const auto r = vsig::AnalyseHeart(ecg.data(), ecg.size(), 200, vsig::HeartSettings{}, {},
                                      vsig::PulseTrace{pulse.data(), pulse.size(), 5});
    EXPECT_LE(r.maximum, 62);
    ASSERT_EQ(r.doubtfulMs.size(), 1u);
    EXPECT_LE(r.doubtfulMs[0].begin, 203000);
    EXPECT_GE(r.doubtfulMs[0].end, 259000);
    EXPECT_LE(r.doubtfulMs[0].end - r.doubtfulMs[0].begin, 70000);
}

}  // namespace

// The night is worked on in segments; where they are cut does not show: the
// peaks are those of the night worked on whole, and they are the true beats.
TEST(HeartAnalysis, SegmentsGiveThePeaksOfTheWholeNight) {
    for (bool noise : {false, true}) {
        fixtures::NightPlan plan;
        plan.model = QStringLiteral("QEL320");
        plan.hours = 1.5;
        plan.seed = 31;
        plan.noise = noise;
        const fixtures::Night night = fixtures::Generate(plan);
        const fixtures::Channel* ecg = night.Find(fixtures::SignalKind::Ecg);
        ASSERT_NE(ecg, nullptr);
        const double rate = ecg->plan.rate;
        const std::vector<int64_t> whole =
            vsig::DetectRPeaks(ecg->digital.data(), ecg->digital.size(), rate, 2.0 * night.seconds);
        const double truth = vsig::MeanHeartRate(night.beatsMs, 1000.0);
        EXPECT_LE(std::fabs(vsig::MeanHeartRate(whole, rate) - truth), 1.0) << noise;
        EXPECT_LE(std::fabs(static_cast<double>(whole.size()) - static_cast<double>(night.beatsMs.size())),
                  0.01 * static_cast<double>(night.beatsMs.size()))
            << noise;
        for (double seconds : {90.0, 600.0, 900.0, 1234.0}) {
            EXPECT_EQ(vsig::DetectRPeaks(ecg->digital.data(), ecg->digital.size(), rate, seconds), whole)
                << seconds << " s segments, noise " << noise;
        }
    }
}

// The running median gives the extremes of the five-second median of the
// valid samples, whatever the length, the dropouts and where the extremes lie.
TEST(PulseAnalysis, RunningMedianGivesTheExtremesOfTheWholeMedian) {
    struct Case {
        const char* name;
        size_t count;
        double rate;
        int dropoutEvery;  // 0: none
    } cases[] = {{"shorter than the window", 7, 5, 0},
                 {"one window", 25, 5, 0},
                 {"an hour with dropouts", 18000, 5, 7},
                 {"extremes at both ends", 3000, 1, 0},
                 {"mostly dropouts", 5000, 5, 2}};
    for (const Case& c : cases) {
        std::vector<int16_t> v(c.count);
        uint32_t z = 7;
        for (size_t i = 0; i < c.count; ++i) {
            z = z * 1664525u + 1013904223u;
            v[i] = static_cast<int16_t>(60 + 0.01 * static_cast<double>(i % 4000) + static_cast<int>(z >> 28));
            if (c.dropoutEvery && i % c.dropoutEvery == 0) v[i] = static_cast<int16_t>((z >> 8) % 2 ? 0 : 511);
        }
        if (c.count == 3000) v.front() = 200, v[1] = 200, v[2] = 200, v.back() = 25, v[c.count - 2] = 25, v[c.count - 3] = 25;
        std::vector<float> valid;
        std::vector<int64_t> where;
        for (size_t i = 0; i < c.count; ++i)
            if (v[i] >= 20 && v[i] <= 300) valid.push_back(v[i]), where.push_back(static_cast<int64_t>(i));
        const std::vector<float> med = vsig::MedianFilter(valid, std::max(1, static_cast<int>(std::lround(2.5 * c.rate))));
        size_t hi = 0, lo = 0;
        for (size_t k = 1; k < med.size(); ++k) {
            if (med[k] > med[hi]) hi = k;
            if (med[k] < med[lo]) lo = k;
        }
        const auto r = vsig::AnalysePulse(v.data(), v.size(), c.rate);
        ASSERT_TRUE(r.valid) << c.name;
        EXPECT_EQ(r.maximum, std::lround(med[hi])) << c.name;
        EXPECT_EQ(r.minimum, std::lround(med[lo])) << c.name;
        EXPECT_EQ(r.maximumMs, vsig::IndexToMs(static_cast<double>(where[hi]), c.rate)) << c.name;
        EXPECT_EQ(r.minimumMs, vsig::IndexToMs(static_cast<double>(where[lo]), c.rate)) << c.name;
    }
}
