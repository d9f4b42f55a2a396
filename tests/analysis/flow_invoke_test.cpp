#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "analysis/analysis_registry.h"
#include "analysis/channel_filter.h"
#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "analysis/parallel_invoke.h"
#include "analysis/register_analyses.h"
#include "analysis/scoring.h"
#include "analysis/signal_dsp.h"
#include "analysis/signal_flow.h"
#include "cases/edf_to_raw_converter.h"
#include "analysis/analysis_settings.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

constexpr double kRate = 100;

// Breathing at 15 per minute (amplitude 1000) with spans of reduced airflow:
// (start s, length s, remaining amplitude fraction).
std::vector<int16_t> Breathing(double seconds, const std::vector<std::tuple<double, double, double>>& spans,
                               double rate = kRate, double amplitude = 1000) {
    std::vector<int16_t> v(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = i / rate;
        double f = 1.0;
        for (auto [b, len, left] : spans)
            if (t >= b && t < b + len) f = left;
        v[i] = static_cast<int16_t>(std::lround(amplitude * f * std::sin(2 * M_PI * t / 4.0)));
    }
    return v;
}

// The detrending band keeps a breathing wave in amplitude and phase and takes
// out an offset and a slow drift.
TEST(FlowAnalysis, BreathingBandKeepsTheWaveAndDropsTheDrift) {
    const double rate = 10;
    std::vector<float> x(6000);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = i / rate;
        x[i] = static_cast<float>(500 + 300 * std::sin(2 * M_PI * 0.005 * t) + 100 * std::sin(2 * M_PI * 0.25 * t));
    }
    vsig::BandPassZeroPhase(x, rate, 0.05, 2.0);
    double err = 0;
    for (size_t i = 1000; i < 5000; ++i) err = std::max(err, std::fabs(x[i] - 100 * std::sin(2 * M_PI * 0.25 * i / rate)));
    EXPECT_LT(err, 8.0);  // within 8 % of the wave, drift and offset gone
    std::vector<float> flat(100, 7.0f);
    vsig::LowPassZeroPhase(flat, rate, 2.0);
    EXPECT_NEAR(flat[50], 7.0f, 1e-4);
    vsig::HighPassZeroPhase(flat, rate, 0.0);  // no cut-off: unchanged
    EXPECT_NEAR(flat[0], 7.0f, 1e-4);
}

TEST(FlowAnalysis, ScoresApneasAndHypopneasByTheirDropAndLength) {
    const auto flow = Breathing(900, {{200, 20, 0.02}, {400, 15, 0.5}, {600, 6, 0.02}, {700, 15, 0.8}});
    const auto trace = vsig::TraceBreathing(flow.data(), flow.size(), kRate);
    vsig::FlowSettings s;
    s.RelateSpO2 = 0;
    const auto r = vsig::AnalyseFlow(trace, s, nullptr, {});
    // The 6-s pause is too short for either; a 20 % drop is no hypopnea.
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_TRUE(r.events[0].apnea);
    EXPECT_EQ(r.events[0].type, vsig::ApneaType::Unknown);  // no belts recorded
    EXPECT_NEAR(r.events[0].beginMs, 200000, 2500);
    EXPECT_NEAR(r.events[0].endMs, 220000, 2500);
    EXPECT_FALSE(r.events[1].apnea);
    EXPECT_NEAR(r.events[1].beginMs, 400000, 2500);
    EXPECT_NEAR(r.events[1].endMs, 415000, 2500);
    EXPECT_EQ(r.rate.perSecond.size(), 900u);
    EXPECT_NEAR(r.rate.meanPerMinute, 15 * (900 - 41.0) / 900, 1.0);
    EXPECT_EQ(r.rate.perSecond[100], 15);
    EXPECT_EQ(r.rate.perSecond[210], 0);

    s.ApneaThres = 99;  // thresholds come from the settings
    s.HypopneanThres = 60;
    const auto strict = vsig::AnalyseFlow(trace, s, nullptr, {});
    ASSERT_EQ(strict.events.size(), 1u);
    EXPECT_FALSE(strict.events[0].apnea);  // the apnea, at 98 %, is now a hypopnea
}

// Under a noise floor of a sixth of a breath (white before the recorder's
// band), apneas that keep 7 % of the flow stay apneas (noise may cut a few
// seconds off an edge), and hypopneas that keep 62 % for 12.5 s are found at
// their length.
TEST(FlowAnalysis, ApneasAndShallowHypopneasHoldUnderANoiseFloor) {
    auto flow = Breathing(1300, {{200, 18, 0.07}, {400, 15, 0.07}, {600, 20, 0.07}, {800, 12.5, 0.62}, {1000, 12.5, 0.62}});
    uint64_t z = 4301;
    auto uniform = [&z] {
        z = z * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    };
    const double sd = 0.16 * 1000 * std::sqrt(kRate / 2.0 / 5.0);
    for (int16_t& v : flow) {
        const double g = (uniform() + uniform() + uniform() + uniform() - 2.0) * std::sqrt(3.0);
        v = static_cast<int16_t>(std::clamp(std::lround(v + sd * g), -32000l, 32000l));
    }
    ChannelFilterSettings band;
    band.LFCutoff = 0.1;
    band.HFCutoff = 5.0;
    ChannelFilter::Design(band, kRate).ApplyToSamples(flow.data(), flow.size());
    vsig::FlowSettings s;
    s.RelateSpO2 = 0;
    const auto r = vsig::AnalyseFlow(vsig::TraceBreathing(flow.data(), flow.size(), kRate), s, nullptr, {});
    ASSERT_EQ(r.events.size(), 5u);
    const double begins[] = {200, 400, 600, 800, 1000};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(r.events[k].apnea, k < 3) << k;
        EXPECT_NEAR(r.events[k].beginMs / 1000.0, begins[k], k < 3 ? 5.0 : 3.0) << k;
    }
    EXPECT_TRUE(r.artefactsMs.empty());
}

TEST(FlowAnalysis, HypopneaNeedsADesaturationWhenRelated) {
    const auto flow = Breathing(900, {{300, 15, 0.5}, {600, 15, 0.5}});
    const auto trace = vsig::TraceBreathing(flow.data(), flow.size(), kRate);
    vsig::FlowSettings s;  // RelateSpO2 1, Delay 30
    const std::vector<vsig::DesatRef> desats = {{330000, 345000, 89}, {700000, 710000, 91}};
    const auto r = vsig::AnalyseFlow(trace, s, nullptr, desats);
    ASSERT_EQ(r.events.size(), 1u);  // the second desaturation begins 85 s after its event
    EXPECT_EQ(r.events[0].lowestSpO2, 89);
    s.Delay = 90;
    EXPECT_EQ(vsig::AnalyseFlow(trace, s, nullptr, desats).events.size(), 2u);
}

TEST(FlowAnalysis, ApneaTypeFollowsTheEffort) {
    struct Row {
        std::vector<vsig::Span> absent;
        vsig::ApneaType type;
    } rows[] = {
        {{}, vsig::ApneaType::Obstructive},
        {{{99000, 121000}}, vsig::ApneaType::Central},
        {{{100000, 108000}}, vsig::ApneaType::Mixed},
        {{{114000, 120000}}, vsig::ApneaType::Obstructive},  // absent only at the end
    };
    for (const Row& r : rows) EXPECT_EQ(vsig::TypeApnea(100000, 120000, r.absent), r.type);
    EXPECT_EQ(vsig::Intersect({{0, 10}, {20, 30}}, {{5, 25}}).size(), 2u);
}

TEST(FlowAnalysis, AbsentEffortAndSensorLoss) {
    const auto belt = Breathing(600, {{100, 8, 0.02}, {300, 20, 1.0}}, 25, 800);
    const auto trace = vsig::TraceBreathing(belt.data(), belt.size(), 25);
    const auto absent = vsig::AbsentEffortSpans(trace, vsig::FlowSettings{});
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_NEAR(absent[0].begin, 100000, 1500);
    EXPECT_NEAR(absent[0].end, 108000, 1500);

    // No airflow for 5 minutes is a lost sensor, not an apnea.
    const auto flow = Breathing(900, {{300, 300, 0.0}});
    const auto r = vsig::AnalyseFlow(vsig::TraceBreathing(flow.data(), flow.size(), kRate), vsig::FlowSettings{}, nullptr, {});
    EXPECT_TRUE(r.events.empty());
    ASSERT_EQ(r.artefactsMs.size(), 1u);
    EXPECT_NEAR(r.artefactsMs[0].begin, 300000, 3000);
}

TEST(FlowAnalysis, ZeroParametersFallBackToTheShippedValues) {
    FlowParams zero;
    const vsig::FlowSettings s = GuardedSettings(zero);
    const vsig::FlowSettings d;
    EXPECT_EQ(s.ApneaThres, d.ApneaThres);
    EXPECT_EQ(s.AMinTime, d.AMinTime);
    EXPECT_EQ(s.HMaxTime, d.HMaxTime);
    EXPECT_EQ(s.Delay, d.Delay);
    EXPECT_EQ(s.RelateSpO2, 0);  // a switch, not a threshold
    SpO2Params z2;
    EXPECT_EQ(GuardedSettings(z2).Desaturation, vsig::DesatSettings{}.Desaturation);
    EXPECT_EQ(GuardedSettings(z2).MaxSpO2, 100);
    EXPECT_EQ(GuardedSettings(SnoreParams{}).Ratio, vsig::SnoreSettings{}.Ratio);
    EXPECT_EQ(GuardedSettings(HrParams{}).MinChange, vsig::HeartSettings{}.MinChange);
    FlowParams own;
    own.ApneaThres = 80;
    own.AMinTime = 30;
    own.AMaxTime = 20;  // swapped limits are put in order
    EXPECT_EQ(GuardedSettings(own).ApneaThres, 80);
    EXPECT_EQ(GuardedSettings(own).AMinTime, 20);
    EXPECT_EQ(GuardedSettings(own).AMaxTime, 30);
}

// The records' shipped values are the detectors' own defaults, and every
// guarded value that is 0 or out of range falls back to them.
TEST(FlowAnalysis, GuardsFallBackToTheDetectorsDefaults) {
    for (int bad : {0, -7, 100000}) {
        SpO2Params spo2;
        for (const auto& f : SpO2Params::Fields()) settings::SetNumber(spo2, f, bad);
        const vsig::DesatSettings d, ds = GuardedSettings(spo2);
        EXPECT_EQ(std::vector<int>({ds.MaxTime, ds.MinTime, ds.Desaturation, ds.MaxDrop, ds.MinSpO2, ds.MaxSpO2, ds.SwingInd}),
                  std::vector<int>({d.MaxTime, d.MinTime, d.Desaturation, d.MaxDrop, d.MinSpO2, d.MaxSpO2, d.SwingInd}))
            << bad;
        FlowParams flow;
        for (const auto& f : FlowParams::Fields()) settings::SetNumber(flow, f, bad);
        const vsig::FlowSettings fd, fs = GuardedSettings(flow);
        EXPECT_EQ(std::vector<int>({fs.ApneaThres, fs.AMinTime, fs.AMaxTime, fs.HypopneanThres, fs.HMinTime, fs.HMaxTime, fs.Delay}),
                  std::vector<int>({fd.ApneaThres, fd.AMinTime, fd.AMaxTime, fd.HypopneanThres, fd.HMinTime, fd.HMaxTime, fd.Delay}))
            << bad;
        EXPECT_EQ(fs.RelateSpO2, bad);  // a switch is passed on as it is
        SnoreParams snore;
        for (const auto& f : SnoreParams::Fields()) settings::SetNumber(snore, f, bad);
        const vsig::SnoreSettings sd, ss = GuardedSettings(snore);
        EXPECT_EQ(std::vector<int>({ss.AnaWindow, ss.MaxDuration, ss.MinDuration, ss.Ratio}),
                  std::vector<int>({sd.AnaWindow, sd.MaxDuration, sd.MinDuration, sd.Ratio}))
            << bad;
        HrParams hr;
        for (const auto& f : HrParams::Fields()) settings::SetNumber(hr, f, bad);
        const vsig::HeartSettings hd, hs = GuardedSettings(hr);
        EXPECT_EQ(std::vector<int>({hs.Arrhy, hs.Artefact, hs.MaxDuration, hs.MinDuration, hs.MinChange}),
                  std::vector<int>({hd.Arrhy, hd.Artefact, hd.MaxDuration, hd.MinDuration, hd.MinChange}))
            << bad;
    }
}

// ---- the analyses on a case folder ----

// A case folder with the night's recording split into channel files.
struct CaseFolder {
    vtest::TempDir dir;
    fixtures::Night night;
    AnalysisContext context;
    EventStore store;
    std::atomic<int> cancel{0};
    ProcessJob job{nullptr, &cancel};

    explicit CaseFolder(const fixtures::NightPlan& plan) : night(fixtures::Generate(plan)) {
        const QString folder = dir.path();
        EXPECT_TRUE(fixtures::WriteDt(night, folder + "/GET_WAVE.dt"));
        QDir(folder).mkpath("flt");
        QDir(folder).mkpath("res");
        CEdfToRawConverter converter;
        EXPECT_EQ(converter.Convert(folder + "/GET_WAVE.dt", folder + "/flt", "flt"), 1);
        context.caseFolder = folder;
        context.fltFolder = folder + "/flt";
        context.resFolder = folder + "/res";
        context.store = &store;
        context.job = &job;
    }
    QString Res(const QString& name) const { return context.resFolder + "/" + name; }
};

fixtures::NightPlan Psg(double hours, bool noise) {
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = hours;
    plan.seed = 77;
    plan.noise = noise;
    return plan;
}

int32_t Int32At(const QByteArray& b, int offset) {
    int32_t v = 0;
    std::memcpy(&v, b.constData() + offset, 4);
    return v;
}

// The report reads the first two words of a wave file as signed 32-bit
// integers: breaths per minute (rounded) and the breath count.
TEST(FlowAnalysis, WaveFileStartsWithTwoIntegers) {
    vsig::BreathingRate r;
    r.meanPerMinute = 15.6f;
    r.count = 1234;
    r.perSecond = {0, 15, -1};
    const std::vector<char> bytes = vsig::WaveFileBytes(r);
    const QByteArray w(bytes.data(), static_cast<qsizetype>(bytes.size()));
    ASSERT_EQ(w.size(), 8 + 2 * 3);
    EXPECT_EQ(Int32At(w, 0), 16);
    EXPECT_EQ(Int32At(w, 4), 1234);
    int16_t second = 0;
    std::memcpy(&second, w.constData() + 10, 2);
    EXPECT_EQ(second, 15);
}

TEST(ChannelAnalyses, RunInOrderAndWriteTheirFilesAndEvents) {
    CaseFolder c(Psg(0.75, true));
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    QStringList order;
    ASSERT_TRUE(registry.RunOrder(&order));
    EXPECT_LT(order.indexOf("SpO2Invoke"), order.indexOf("FlowInvoke"));
    EXPECT_LT(order.indexOf("EffortInvoke"), order.indexOf("FlowInvoke"));

    std::vector<AnalysisOutcome> outcomes;
    ASSERT_TRUE(RunCaseAnalyses(registry, c.context, &outcomes));
    for (const AnalysisOutcome& o : outcomes) EXPECT_EQ(o.result, 1) << qPrintable(o.className);

    for (const char* f : {"SpO2.evt", "Flow.evt", "Flow.wave", "Thorax.evt", "Thorax.wave", "Abdom.evt", "Abdom.wave",
                          "Pulse.evt", "Pulse.avg", "Ecg.evt", "HR.res", "Snore.evt", "EOG.evt"})
        EXPECT_TRUE(QFileInfo::exists(c.Res(f))) << f;
    // Nothing a report cache file would be.
    for (const QFileInfo& fi : QDir(c.context.resFolder).entryInfoList(QDir::Files))
        EXPECT_FALSE(IsReportCacheName(fi.fileName())) << qPrintable(fi.fileName());

    // Every event is an analysis event; the .evt files hold exactly the store's.
    size_t stored = 0;
    for (const EventTypeRecord& t : c.store.GetTypeRecords())
        for (const EventRecord& e : t.events) {
            EXPECT_EQ(e.Flag, 1);
            EXPECT_LE(e.Begin, e.End);
            ++stored;
        }
    qint64 evtBytes = 0;
    for (const QFileInfo& fi : QDir(c.context.resFolder).entryInfoList({"*.evt"}, QDir::Files)) evtBytes += fi.size();
    EXPECT_EQ(static_cast<size_t>(evtBytes), stored * sizeof(EventRecord));
    EXPECT_EQ(c.store.GetEventCount(g_EventMarkCodes.MinSpO2), 1);
    EXPECT_EQ(c.store.GetEventCount(g_EventMarkCodes.MaxPulse), 1);
    EXPECT_EQ(c.store.GetEventCount(g_EventMarkCodes.MinPulse), 1);
    EXPECT_GT(c.store.GetEventCount(g_EventMarkCodes.Snore), 0);
    EXPECT_EQ(c.store.GetEventCount(g_EventMarkCodes.Apnea),
              c.store.GetEventCount(g_EventMarkCodes.OSA) + c.store.GetEventCount(g_EventMarkCodes.CSA) +
                  c.store.GetEventCount(g_EventMarkCodes.MSA));

    // Scored against the night's truth through the store.
    std::vector<scoring::TruthRow> rows;
    for (const auto& e : c.night.events)
        rows.push_back({QString::fromLatin1(fixtures::TypeName(e.type)), e.beginMs, e.endMs, e.ref});
    const scoring::Report r =
        scoring::Score(scoring::FromTruth(rows, true), scoring::FromStore(c.store, g_EventMarkCodes), c.night.seconds / 3600.0);
    std::printf("%s", qPrintable(scoring::FormatReport(r)));

    EXPECT_GE(r.apnea.Sensitivity(), 0.9);
    EXPECT_GE(r.apnea.Ppv(), 0.9);
    EXPECT_GE(r.hypopnea.Sensitivity(), 0.9);
    EXPECT_GE(r.hypopnea.Ppv(), 0.9);
    EXPECT_GE(r.desaturation.Sensitivity(), 0.95);
    EXPECT_GE(r.desaturation.Ppv(), 0.95);
    EXPECT_GE(r.TypeAccuracy(), 0.9);

    // Snore bursts against the true ones.
    std::vector<scoring::Item> trueSnores, snores;
    for (const auto& e : c.night.events)
        if (e.type == fixtures::EventType::Snore) trueSnores.push_back({e.beginMs, e.endMs, scoring::ApneaKind::None});
    std::vector<EventRecord> snoreEvents;
    c.store.GetEventsOfType(snoreEvents, g_EventMarkCodes.Snore);
    for (const EventRecord& e : snoreEvents) snores.push_back({e.Begin, e.End, scoring::ApneaKind::None});
    const scoring::Match sm = scoring::MatchEvents(trueSnores, snores);
    std::printf("snore truth %d detected %d matched %d\n", sm.truth, sm.detected, sm.matched);
    EXPECT_GE(sm.Sensitivity(), 0.9);
    EXPECT_GE(sm.Ppv(), 0.9);

    // Result files: the mean pulse, the heart-rate record, the breathing rate.
    QFile avg(c.Res("Pulse.avg"));
    ASSERT_TRUE(avg.open(QIODevice::ReadOnly));
    const QByteArray a = avg.readAll();
    ASSERT_EQ(a.size(), 4);
    const double truthRate = vsig::MeanHeartRate(c.night.beatsMs, 1000.0);
    EXPECT_NEAR(Int32At(a, 0), truthRate, 1.0);
    QFile hr(c.Res("HR.res"));
    ASSERT_TRUE(hr.open(QIODevice::ReadOnly));
    const QByteArray h = hr.readAll();
    ASSERT_EQ(h.size(), 44);
    EXPECT_NEAR(Int32At(h, 32), truthRate, 1.0);
    EXPECT_GE(Int32At(h, 16), Int32At(h, 32));
    EXPECT_LE(Int32At(h, 20), Int32At(h, 32));
    EXPECT_NEAR(Int32At(h, 0), static_cast<double>(c.night.beatsMs.size()), c.night.beatsMs.size() * 0.02);
    QFile wave(c.Res("Flow.wave"));
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    const QByteArray w = wave.readAll();
    ASSERT_EQ(w.size(), 8 + 2 * c.night.seconds);
    EXPECT_GT(Int32At(w, 0), 10);
    EXPECT_LT(Int32At(w, 0), 22);
    EXPECT_GT(Int32At(w, 4), c.night.seconds / 6);
}

// Analyses side by side give the store the same events as one after the other.
TEST(ChannelAnalyses, ParallelRunMatchesTheSequentialOne) {
    CaseFolder c(Psg(0.3, true));
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    ASSERT_TRUE(RunCaseAnalyses(registry, c.context));
    EventStore parallel;
    AnalysisContext pc = c.context;
    pc.store = &parallel;
    std::vector<AnalysisOutcome> outcomes;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, pc, &outcomes));
    EXPECT_EQ(outcomes.size(), static_cast<size_t>(registry.ClassNames().size()));
    for (const AnalysisOutcome& o : outcomes) EXPECT_EQ(o.result, 1) << qPrintable(o.className);
    for (const EventTypeRecord& t : c.store.GetTypeRecords()) {
        std::vector<EventRecord> mine;
        parallel.GetEventsOfType(mine, t.TypeID());
        EXPECT_EQ(mine, t.events) << t.TypeID();
    }
    EXPECT_GT(parallel.GetEventCount(g_EventMarkCodes.Apnea), 0);
}

TEST(ChannelAnalyses, StopOnTheCancelWordAndAddNothing) {
    CaseFolder c(Psg(0.2, false));
    c.cancel = 1;
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    for (const QString& name : registry.ClassNames()) {
        EXPECT_EQ(registry.Create(name)->Run(c.context), 0) << qPrintable(name);
    }
    size_t stored = 0;
    for (const EventTypeRecord& t : c.store.GetTypeRecords()) stored += t.events.size();
    EXPECT_EQ(stored, 0u);
}

TEST(ChannelAnalyses, AnalysisWithoutItsChannelDoesNothing) {
    fixtures::NightPlan plan = Psg(0.1, false);
    for (const auto& ch : fixtures::DefaultLayout("PSG", plan.kind))
        if (ch.kind == fixtures::SignalKind::Pulse || ch.kind == fixtures::SignalKind::Position) plan.layout.push_back(ch);
    CaseFolder c(plan);
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    std::vector<AnalysisOutcome> outcomes;
    ASSERT_TRUE(RunCaseAnalyses(registry, c.context, &outcomes));
    for (const AnalysisOutcome& o : outcomes) EXPECT_EQ(o.result, 1) << qPrintable(o.className);
    const QStringList files = QDir(c.context.resFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"Pulse.avg", "Pulse.evt"}));
}

TEST(ChannelAnalyses, ReportCacheNamesAreNeverWritten) {
    vtest::TempDir dir;
    AnalysisContext context;
    context.resFolder = dir.path();
    for (const char* name : {"Flow.res", "SPO2.RES", "pulse.res", "PatientInf.res", "DurationTime.res", "Breath.res",
                             "POS.res", "rpt.res"}) {
        EXPECT_TRUE(IsReportCacheName(name)) << name;
        EXPECT_FALSE(WriteResultFile(context, name, "x")) << name;
        EXPECT_FALSE(QFileInfo::exists(dir.file(name))) << name;
    }
    EXPECT_FALSE(IsReportCacheName("HR.res"));
    EXPECT_TRUE(WriteResultFile(context, "HR.res", "x"));
}

// The analyses read the copy of codes and parameters they were given, never
// the process-wide ones.
TEST(ChannelAnalyses, ReadTheirSnapshotOfCodesAndParameters) {
    CaseFolder c(Psg(0.3, false));
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, c.context));

    const EventMarkCodes live = g_EventMarkCodes;
    EventStore moved;
    AnalysisContext mc = c.context;
    mc.store = &moved;
    for (int i = 0; i < EventMarkCodes::kCount; ++i) mc.settings.codes[i] = 41 + i;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, mc));
    int total = 0;
    for (int i = 0; i < EventMarkCodes::kCount; ++i) {
        EXPECT_EQ(moved.GetEventCount(41 + i), c.store.GetEventCount(live[i])) << EventMarkCodes::kNames[i];
        EXPECT_EQ(moved.GetEventCount(live[i]), 0) << EventMarkCodes::kNames[i];  // the live codes go unread
        total += c.store.GetEventCount(live[i]);
    }
    EXPECT_GT(c.store.GetEventCount(live.Desaturation), 0);
    EXPECT_GT(total, 0);

    // A desaturation threshold no night reaches: the snapshot's value holds.
    EventStore strict;
    AnalysisContext sc = c.context;
    sc.store = &strict;
    sc.settings.spo2.Desaturation = 45;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, sc));
    EXPECT_EQ(strict.GetEventCount(live.Desaturation), 0);
}

}  // namespace

namespace {
using AnalysisSettingsTest = ProgramFolderTest;
}  // namespace

// The copy the analyses get holds the settings set's records and the codes of
// the moment it is taken.
TEST_F(AnalysisSettingsTest, CopyHoldsTheSettingsSetsRecordsAndCodes) {
    const AnalysisSettings none = CurrentAnalysisSettings();
    EXPECT_EQ(none.flow.RelateSpO2, 1);  // no configuration: hypopneas need a desaturation
    EXPECT_EQ(none.spo2.Desaturation, 0);

    SetProjectWord(QStringLiteral("QEL320"));
    CSettingsSet* set = SetupSettingsSet(Config());
    ASSERT_NE(set->GetHrParams(), nullptr);
    set->m_FlowParams.ApneaThres = 70;
    set->GetHrParams()->MinChange = 14;
    WriteAll(Home() + "/mark.lua", "Apnea = 40\n");
    ASSERT_EQ(LoadEventMarkCodes(), 1);
    const AnalysisSettings copy = CurrentAnalysisSettings();
    g_EventMarkCodes.SetDefaults();
    EXPECT_EQ(copy.flow.ApneaThres, 70);
    EXPECT_EQ(copy.hr.MinChange, 14);
    EXPECT_TRUE(copy.spo2.SameValues(set->m_SpO2Params));
    EXPECT_TRUE(copy.snore.SameValues(*set->GetSnoreParams()));
    EXPECT_EQ(copy.codes.Apnea, 40);
    set->m_FlowParams.ApneaThres = 60;  // later changes stay out of the copy
    EXPECT_EQ(copy.flow.ApneaThres, 70);
}

namespace {

// A sensor held at one value (saturated at its digital limit, or cut off at
// mid-scale) through the recorder's band: unusable over the whole stretch and
// no event made of the filter's settling around it.
TEST(FlowAnalysis, HeldSensorIsUnusableAndMakesNoEvent) {
    fixtures::NightPlan plan;
    plan.model = "TX41";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.5;
    plan.seed = 77;
    plan.realistic.saturatedFlow = true;
    plan.realistic.noiseFloor = true;
    const fixtures::Night night = fixtures::Generate(plan);
    const fixtures::Event* held = nullptr;
    for (const auto& e : night.events)
        if (e.type == fixtures::EventType::FlowSaturated) held = &e;
    ASSERT_NE(held, nullptr);
    const fixtures::Channel& flow = *night.Find(fixtures::SignalKind::Flow);
    for (const int16_t value : {int16_t(flow.plan.digMax), int16_t(0)}) {
        SCOPED_TRACE(value);
        std::vector<int16_t> v = flow.digital;
        const size_t b = size_t(held->beginMs / 1000 * flow.plan.rate), e = size_t(held->endMs / 1000 * flow.plan.rate);
        std::fill(v.begin() + b, v.begin() + e, value);
        ChannelFilterSettings band;
        band.LFCutoff = 0.1;
        band.HFCutoff = 5.0;
        ChannelFilter::Design(band, flow.plan.rate).ApplyToSamples(v.data(), v.size());
        vsig::FlowSettings s;
        s.RelateSpO2 = 0;
        const auto r = vsig::AnalyseFlow(vsig::TraceBreathing(v.data(), v.size(), flow.plan.rate), s, nullptr, {});
        int64_t covered = 0;
        for (const auto& a : r.artefactsMs)
            covered += std::max<int64_t>(0, std::min(held->endMs, a.end) - std::max(held->beginMs, a.begin));
        EXPECT_EQ(covered, held->endMs - held->beginMs);
        for (const auto& ev : r.events)
            EXPECT_FALSE(ev.beginMs < held->endMs + 30000 && held->beginMs - 30000 < ev.endMs) << ev.beginMs;
    }
}

}  // namespace

// On a realistic night every stretch the truth calls unusable ends up inside
// one exception event, each movement is marked, the events take little clean
// signal, and no breathing event or desaturation starts where its own
// channel cannot be scored.
TEST(ChannelAnalyses, UnusableStretchesBecomeExceptionEvents) {
    fixtures::NightPlan plan = Psg(1.5, false);
    plan.seed = 4301;
    plan.realistic = fixtures::RealisticOptions::All();
    CaseFolder c(plan);
    c.context.invalid = std::make_shared<InvalidStretches>();
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    std::vector<AnalysisOutcome> outcomes;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, c.context, &outcomes));
    for (const AnalysisOutcome& o : outcomes) EXPECT_EQ(o.result, 1) << qPrintable(o.className);
    EXPECT_TRUE(QFileInfo::exists(c.Res("Exception.evt")));

    std::vector<EventRecord> exceptions;
    c.store.GetEventsOfType(exceptions, g_EventMarkCodes.ExceptionSeg);
    ASSERT_FALSE(exceptions.empty());
    std::vector<scoring::TruthRow> rows;
    for (const auto& e : c.night.events)
        rows.push_back({QString::fromLatin1(fixtures::TypeName(e.type)), e.beginMs, e.endMs, e.ref});
    const scoring::InvalidCoverage cover =
        scoring::ScoreInvalid(rows, scoring::ExceptionsOf(c.store, g_EventMarkCodes), int64_t(c.night.seconds) * 1000);
    std::printf("unusable %d inside %d, movements %d marked %d, clean share %.4f\n", cover.unusable,
                cover.unusableInside, cover.movements, cover.movementsMarked, cover.CleanShare());
    EXPECT_GE(cover.unusable, 3);
    EXPECT_EQ(cover.unusableInside, cover.unusable);
    EXPECT_GT(cover.movements, 0);
    EXPECT_EQ(cover.movementsMarked, cover.movements);
    EXPECT_LE(cover.CleanShare(), 0.05);

    // One event per stretch: they never overlap, and each names its channels.
    for (size_t k = 0; k < exceptions.size(); ++k) {
        EXPECT_NE(exceptions[k].Param, 0);
        if (k > 0) {
            EXPECT_GT(exceptions[k].Begin, exceptions[k - 1].End);
        }
    }
    auto startsInside = [&](const EventRecord& e, int32_t channel) {
        for (const EventRecord& x : exceptions)
            if ((x.Param & channel) && e.Begin >= x.Begin && e.Begin < x.End) return true;
        return false;
    };
    for (int type : {g_EventMarkCodes.Apnea, g_EventMarkCodes.Hypopnea}) {
        std::vector<EventRecord> events;
        c.store.GetEventsOfType(events, type);
        for (const EventRecord& e : events) EXPECT_FALSE(startsInside(e, kInvalidFlow)) << type << " at " << e.Begin;
    }
    std::vector<EventRecord> desats;
    c.store.GetEventsOfType(desats, g_EventMarkCodes.Desaturation);
    for (const EventRecord& e : desats) EXPECT_FALSE(startsInside(e, kInvalidSpO2)) << "desaturation at " << e.Begin;
}

TEST(InvalidStretches, MergeOverChannelsAndLeaveShortOnesAtEventEdges) {
    InvalidStretches all;
    all.Add(kInvalidSpO2, {{1000, 5000}, {20000, 21000}});
    all.Add(kInvalidFlow, {{4000, 9000}, {9000, 9500}, {60000, 61500}});
    all.Add(kInvalidEcg, {});
    const std::vector<InvalidStretch> merged = all.Merged();
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].beginMs, 1000);
    EXPECT_EQ(merged[0].endMs, 9500);
    EXPECT_EQ(merged[0].channels, kInvalidSpO2 | kInvalidFlow);
    EXPECT_EQ(merged[1].channels, kInvalidSpO2);
    EXPECT_EQ(merged[2].channels, kInvalidFlow);

    // An event ends at 21.5 s and another begins at 70 s: the short stretch at
    // the first one's end goes, the one far from any edge stays, and so does
    // a long one at an edge.
    const std::vector<vsig::Span> events = {{10000, 21500}, {70000, 90000}};
    const auto kept = DropShortAtEventEdges(merged, events, 3000, 1000);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].beginMs, 1000);
    EXPECT_EQ(kept[1].beginMs, 60000);
    EXPECT_EQ(DropShortAtEventEdges(merged, {{8000, 9000}}, 3000, 1000).size(), 3u);
}
