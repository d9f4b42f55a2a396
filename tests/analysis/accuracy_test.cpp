// Accuracy of the channel analyses against the fixture generator's ground
// truth, on 8-hour nights of every model with breathing channels, clean and
// noisy. Prints the figures and fails below the clinical targets.
//
// The seed here was not used to tune the detectors; set
// VANTORIX_ACCURACY_SEEDS (comma-separated) to score other seeds.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>

#include "analysis/channel_filter.h"
#include "analysis/scoring.h"
#include "analysis/signal_flow.h"
#include "analysis/signal_heart.h"
#include "analysis/signal_spo2.h"
#include "tools/fixtures/fixtures.h"

namespace {

std::vector<uint64_t> Seeds() {
    const QString env = qEnvironmentVariable("VANTORIX_ACCURACY_SEEDS");
    std::vector<uint64_t> seeds;
    for (const QString& s : env.split(',', Qt::SkipEmptyParts)) seeds.push_back(s.trimmed().toULongLong());
    if (seeds.empty()) seeds = {1009};
    return seeds;
}

// The model's own layout, without the channels these analyses do not read.
fixtures::NightPlan Plan(const QString& model, bool noise, uint64_t seed) {
    fixtures::NightPlan plan;
    plan.model = model;
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 8.0;
    plan.seed = seed;
    plan.noise = noise;
    for (const auto& c : fixtures::DefaultLayout(plan.model, plan.kind)) {
        using K = fixtures::SignalKind;
        if (c.kind == K::Flow || c.kind == K::Thorax || c.kind == K::Abdomen || c.kind == K::SpO2 ||
            c.kind == K::Pulse || c.kind == K::Ecg)
            plan.layout.push_back(c);
    }
    return plan;
}

scoring::ApneaKind Kind(vsig::ApneaType t) {
    switch (t) {
    case vsig::ApneaType::Obstructive: return scoring::ApneaKind::Obstructive;
    case vsig::ApneaType::Central: return scoring::ApneaKind::Central;
    case vsig::ApneaType::Mixed: return scoring::ApneaKind::Mixed;
    default: return scoring::ApneaKind::None;
    }
}

// The channel as the pipeline hands it to the analyses: the breathing
// channels through the shipped 0.1-5 Hz band, the others as recorded.
std::vector<int16_t> Samples(const fixtures::Channel* c) {
    std::vector<int16_t> v = c->digital;
    using K = fixtures::SignalKind;
    if (c->plan.kind == K::Flow || c->plan.kind == K::Thorax || c->plan.kind == K::Abdomen) {
        ChannelFilterSettings band;
        band.LFCutoff = 0.1;
        band.HFCutoff = 5.0;
        ChannelFilter::Design(band, c->plan.rate).ApplyToSamples(v.data(), v.size());
    }
    return v;
}

// Everything the detectors make of one night, once.
struct Detection {
    std::vector<vsig::DesatRef> desats;
    bool haveEffort = false;
    std::vector<vsig::Span> absentEffort;
    vsig::BreathingTrace flow;
    double pulseMean = 0;
    bool hasEcg = false;
    double heartRate = 0;
};

Detection Detect(const fixtures::Night& night, const vsig::FlowSettings& fs, const vsig::DesatSettings& ds) {
    using K = fixtures::SignalKind;
    Detection d;
    if (const fixtures::Channel* c = night.Find(K::SpO2)) {
        const auto v = Samples(c);
        for (const auto& e : vsig::AnalyseSpO2(v.data(), v.size(), c->plan.rate, ds).desaturations)
            d.desats.push_back({e.beginMs, e.endMs, e.nadir});
    }
    for (K kind : {K::Thorax, K::Abdomen}) {
        const fixtures::Channel* c = night.Find(kind);
        if (!c) continue;
        const auto v = Samples(c);
        const auto spans = vsig::AbsentEffortSpans(vsig::TraceBreathing(v.data(), v.size(), c->plan.rate), fs);
        d.absentEffort = d.haveEffort ? vsig::Intersect(d.absentEffort, spans) : spans;
        d.haveEffort = true;
    }
    if (const fixtures::Channel* c = night.Find(K::Flow)) {
        const auto v = Samples(c);
        d.flow = vsig::TraceBreathing(v.data(), v.size(), c->plan.rate);
    }
    if (const fixtures::Channel* c = night.Find(K::Pulse))
        d.pulseMean = vsig::AnalysePulse(c->digital.data(), c->digital.size(), c->plan.rate).mean;
    if (const fixtures::Channel* c = night.Find(K::Ecg)) {
        d.hasEcg = true;
        d.heartRate = vsig::AnalyseHeart(c->digital.data(), c->digital.size(), c->plan.rate, vsig::HeartSettings{}).mean;
    }
    return d;
}

scoring::Report ScoreBreathing(const fixtures::Night& night, const Detection& d, const vsig::FlowSettings& fs) {
    scoring::Events detected;
    for (const auto& e : d.desats) detected.desaturations.push_back({e.beginMs, e.endMs, scoring::ApneaKind::None});
    const auto flow = vsig::AnalyseFlow(d.flow, fs, d.haveEffort ? &d.absentEffort : nullptr, d.desats);
    for (const auto& e : flow.events)
        (e.apnea ? detected.apneas : detected.hypopneas).push_back({e.beginMs, e.endMs, Kind(e.type)});
    std::vector<scoring::TruthRow> rows;
    for (const auto& e : night.events)
        rows.push_back({QString::fromLatin1(fixtures::TypeName(e.type)), e.beginMs, e.endMs, e.ref});
    return scoring::Score(scoring::FromTruth(rows, fs.RelateSpO2 != 0), detected, night.seconds / 3600.0);
}

// `typed`: the night has effort belts, so apneas carry a type.
void ExpectTargets(const QString& label, const scoring::Report& r, bool typed) {
    std::printf("--- %s\n%s", qPrintable(label), qPrintable(scoring::FormatReport(r)));
    const char* l = qPrintable(label);
    EXPECT_GE(r.apnea.Sensitivity(), 0.90) << l;
    EXPECT_GE(r.apnea.Ppv(), 0.90) << l;
    EXPECT_GE(r.hypopnea.Sensitivity(), 0.90) << l;
    EXPECT_GE(r.hypopnea.Ppv(), 0.90) << l;
    if (typed) {
        EXPECT_GE(r.TypeAccuracy(), 0.90) << l;
    }
    EXPECT_GE(r.desaturation.Sensitivity(), 0.95) << l;
    EXPECT_GE(r.desaturation.Ppv(), 0.95) << l;
    EXPECT_LE(std::fabs(scoring::Report::RelativeError(r.ahiDetected, r.ahiTruth)), 0.05) << l;
    EXPECT_LE(std::fabs(scoring::Report::RelativeError(r.odiDetected, r.odiTruth)), 0.05) << l;
}

struct NightCase {
    const char* model;
    bool noise;
};

class AnalysisAccuracy : public ::testing::TestWithParam<NightCase> {};

// One night per model and noise setting (each its own test, so they run in
// parallel). The breathing events are scored twice: with the shipped rule
// that a hypopnea needs a desaturation, and without it.
TEST_P(AnalysisAccuracy, EightHourNightMeetsTheClinicalTargets) {
    const NightCase c = GetParam();
    for (uint64_t seed : Seeds()) {
        const fixtures::Night night = fixtures::Generate(Plan(QString::fromLatin1(c.model), c.noise, seed));
        const QString label = QStringLiteral("%1 %2 seed %3").arg(QLatin1String(c.model), c.noise ? "noisy" : "clean").arg(seed);
        vsig::FlowSettings fs;
        const Detection d = Detect(night, fs, vsig::DesatSettings{});
        ExpectTargets(label + " (hypopnea with desaturation)", ScoreBreathing(night, d, fs), d.haveEffort);
        fs.RelateSpO2 = 0;
        ExpectTargets(label + " (hypopnea by airflow alone)", ScoreBreathing(night, d, fs), d.haveEffort);

        const double truthRate = vsig::MeanHeartRate(night.beatsMs, 1000.0);
        std::printf("pulse mean %.2f, heart rate from R peaks %.2f, truth %.2f\n", d.pulseMean, d.heartRate, truthRate);
        EXPECT_LE(std::fabs(d.pulseMean - truthRate), 1.0) << qPrintable(label);
        if (d.hasEcg) {
            EXPECT_LE(std::fabs(d.heartRate - truthRate), 1.0) << qPrintable(label);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, AnalysisAccuracy,
                         ::testing::Values(NightCase{"TX41", false}, NightCase{"TX41", true},
                                           NightCase{"QEL320", false}, NightCase{"QEL320", true},
                                           NightCase{"PSG", false}, NightCase{"PSG", true}),
                         [](const ::testing::TestParamInfo<NightCase>& i) {
                             return std::string(i.param.model) + (i.param.noise ? "_noisy" : "_clean");
                         });

}  // namespace
