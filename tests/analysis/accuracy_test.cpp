// Accuracy of the channel analyses against the fixture generator's ground
// truth, on 8-hour nights of every model with breathing channels, clean and
// noisy, and on realistic nights (noise floor, variable breaths, recovery
// breaths, clusters, residual flow, movement, probe dropouts, a saturated
// flow sensor). Prints the figures and fails below the clinical targets.
//
// The seeds here were not used to tune the detectors; set
// VANTORIX_ACCURACY_SEEDS / VANTORIX_REALISTIC_SEEDS (comma-separated) to
// score others, VANTORIX_REALISTIC_HOURS for longer realistic nights.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/channel_filter.h"
#include "analysis/scoring.h"
#include "analysis/signal_flow.h"
#include "analysis/signal_heart.h"
#include "analysis/signal_spo2.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

namespace {

std::vector<uint64_t> Seeds(const char* variable, std::vector<uint64_t> fallback) {
    const QString env = qEnvironmentVariable(variable);
    std::vector<uint64_t> seeds;
    for (const QString& s : env.split(',', Qt::SkipEmptyParts)) seeds.push_back(s.trimmed().toULongLong());
    return seeds.empty() ? fallback : seeds;
}

// The model's own layout, without the channels these analyses do not read.
fixtures::NightPlan Plan(const QString& model, bool noise, uint64_t seed, double hours = 8.0) {
    fixtures::NightPlan plan;
    plan.model = model;
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = hours;
    plan.seed = seed;
    plan.noise = noise;
    const auto layout = model == QLatin1String("QEL310") ? fixtures::Qel310Layout()
                                                          : fixtures::DefaultLayout(plan.model, plan.kind);
    for (const auto& c : layout) {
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
    int pulseMax = 0;
    bool hasEcg = false;
    double heartRate = 0;
    int heartMax = 0;  // beside the pulse, as the pipeline runs it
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
    const fixtures::Channel* pulse = night.Find(K::Pulse);
    if (pulse) {
        const vsig::PulseAnalysis p = vsig::AnalysePulse(pulse->digital.data(), pulse->digital.size(), pulse->plan.rate);
        d.pulseMean = p.mean;
        d.pulseMax = p.maximum;
    }
    if (const fixtures::Channel* c = night.Find(K::Ecg)) {
        d.hasEcg = true;
        d.heartRate = vsig::AnalyseHeart(c->digital.data(), c->digital.size(), c->plan.rate, vsig::HeartSettings{}).mean;
        vsig::PulseTrace trace;
        if (pulse) trace = {pulse->digital.data(), pulse->digital.size(), static_cast<double>(pulse->plan.rate)};
        d.heartMax = vsig::AnalyseHeart(c->digital.data(), c->digital.size(), c->plan.rate, vsig::HeartSettings{}, {}, trace).maximum;
    }
    return d;
}

scoring::Report ScoreBreathing(const fixtures::Night& night, const Detection& d, const vsig::FlowSettings& fs,
                               std::vector<vsig::Span>* flowArtefacts = nullptr,
                               std::vector<vsig::RespiratoryEvent>* respiratory = nullptr) {
    scoring::Events detected;
    for (const auto& e : d.desats) detected.desaturations.push_back({e.beginMs, e.endMs, scoring::ApneaKind::None});
    const auto flow = vsig::AnalyseFlow(d.flow, fs, d.haveEffort ? &d.absentEffort : nullptr, d.desats);
    if (flowArtefacts) *flowArtefacts = flow.artefactsMs;
    if (respiratory) *respiratory = flow.events;
    for (const auto& e : flow.events)
        (e.apnea ? detected.apneas : detected.hypopneas).push_back({e.beginMs, e.endMs, Kind(e.type)});
    std::vector<scoring::TruthRow> rows;
    for (const auto& e : night.events)
        rows.push_back({QString::fromLatin1(fixtures::TypeName(e.type)), e.beginMs, e.endMs, e.ref});
    return scoring::Score(scoring::FromTruth(rows, fs.RelateSpO2 != 0), detected, night.seconds / 3600.0);
}

// `typed`: the night has effort belts, so apneas carry a type. `indexError`:
// the largest relative error of AHI and ODI.
void ExpectTargets(const QString& label, const scoring::Report& r, bool typed, double indexError = 0.05) {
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
    EXPECT_LE(std::fabs(scoring::Report::RelativeError(r.ahiDetected, r.ahiTruth)), indexError) << l;
    EXPECT_LE(std::fabs(scoring::Report::RelativeError(r.odiDetected, r.odiTruth)), indexError) << l;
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
    for (uint64_t seed : Seeds("VANTORIX_ACCURACY_SEEDS", {1009})) {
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

bool Overlap(int64_t b1, int64_t e1, int64_t b2, int64_t e2) { return b1 < e2 && b2 < e1; }

// Milliseconds of [b, e) the spans cover.
int64_t CoveredMs(int64_t b, int64_t e, const std::vector<vsig::Span>& spans) {
    int64_t c = 0;
    for (const auto& s : spans) c += std::max<int64_t>(0, std::min(e, s.end) - std::max(b, s.begin));
    return c;
}

class RealisticAccuracy : public ::testing::TestWithParam<const char*> {};

// Realistic nights, a few hours each here (VANTORIX_REALISTIC_HOURS=8 for
// full nights). Seeds 2101 and 2102 tuned the detectors; 3101 did not.
TEST_P(RealisticAccuracy, RealisticNightMeetsTheClinicalTargets) {
    const QString model = QString::fromLatin1(GetParam());
    const double hours = qEnvironmentVariableIsSet("VANTORIX_REALISTIC_HOURS")
                             ? qEnvironmentVariable("VANTORIX_REALISTIC_HOURS").toDouble()
                             : 3.0;
    for (uint64_t seed : Seeds("VANTORIX_REALISTIC_SEEDS", {3101})) {
        fixtures::NightPlan plan = Plan(model, false, seed, hours);
        plan.realistic = fixtures::RealisticOptions::All();
        const fixtures::Night night = fixtures::Generate(plan);
        const QString label = QStringLiteral("%1 realistic %2 h seed %3").arg(model).arg(hours).arg(seed);
        vsig::FlowSettings fs;
        const Detection d = Detect(night, fs, vsig::DesatSettings{});
        std::vector<vsig::Span> artefacts;
        std::vector<vsig::RespiratoryEvent> respiratory;
        ExpectTargets(label + " (hypopnea with desaturation)", ScoreBreathing(night, d, fs, &artefacts, &respiratory),
                      d.haveEffort, 0.10);
        fs.RelateSpO2 = 0;
        ExpectTargets(label + " (hypopnea by airflow alone)", ScoreBreathing(night, d, fs), d.haveEffort, 0.10);

        int saturated = 0, dropouts = 0, movements = 0;
        for (const auto& e : night.events) {
            const char* l = qPrintable(label);
            if (e.type == fixtures::EventType::FlowSaturated) {
                ++saturated;
                // Unusable whole, and no event made of it.
                EXPECT_EQ(CoveredMs(e.beginMs, e.endMs, artefacts), e.endMs - e.beginMs) << l << " saturated at " << e.beginMs;
                for (const auto& r : respiratory) EXPECT_FALSE(Overlap(r.beginMs, r.endMs, e.beginMs, e.endMs)) << l;
            } else if (e.type == fixtures::EventType::ProbeDropout) {
                ++dropouts;
                for (const auto& s : d.desats)
                    EXPECT_FALSE(Overlap(s.beginMs, s.endMs, e.beginMs, e.endMs)) << l << " dropout at " << e.beginMs;
            } else if (e.type == fixtures::EventType::MovementArtefact) {
                ++movements;
                for (const auto& r : respiratory)
                    EXPECT_FALSE(Overlap(r.beginMs, r.endMs, e.beginMs, e.endMs)) << l << " movement at " << e.beginMs;
            }
        }
        // Movement artefacts on the ECG never make the night's highest heart rate.
        if (d.hasEcg) {
            std::printf("highest heart rate %d, highest pulse %d\n", d.heartMax, d.pulseMax);
            EXPECT_LE(std::abs(d.heartMax - d.pulseMax), 10) << qPrintable(label);
        }
        EXPECT_EQ(saturated, 1) << qPrintable(label);
        EXPECT_GT(dropouts, 0) << qPrintable(label);
        EXPECT_GT(movements, 0) << qPrintable(label);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, RealisticAccuracy, ::testing::Values("TX41", "QEL310", "QEL320", "PSG"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
