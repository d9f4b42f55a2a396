// The channel analyses of an 8-hour 7-signal night (airflow 100 Hz, thorax and
// abdomen 25 Hz, SpO2 4 Hz, pulse and body position 1 Hz, snore 100 Hz), one
// after the other and side by side, beside the pipeline's split and filtering
// of the same night; and those of an 8-hour QEL320 night (ECG and snore
// 200 Hz), the heart rate among them. The counter "vs_split_filter" is the
// analysis time divided by the split+filter time of its night. At the end the
// analyses side by side and one after the other run beside the split and
// filtering, pair by pair, and the median ratios are printed (--pairs=N,
// default 11).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "analysis/analysis_registry.h"
#include "analysis/case_processor.h"
#include "analysis/event_store.h"
#include "analysis/parallel_invoke.h"
#include "analysis/register_analyses.h"
#include "bench/paired.h"
#include "tools/fixtures/fixtures.h"

namespace {

struct Night {
    QTemporaryDir dir;
    QString folder;
    double splitFilterSeconds = 0;
};

fixtures::NightPlan SevenSignals() {
    using K = fixtures::SignalKind;
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 8.0;
    plan.seed = 5;
    plan.noise = true;
    const std::pair<K, int> wanted[] = {{K::Flow, 100}, {K::Thorax, 25}, {K::Abdomen, 25}, {K::SpO2, 4},
                                        {K::Pulse, 1},  {K::Position, 1}, {K::Snore, 100}};
    const auto layout = fixtures::DefaultLayout(plan.model, plan.kind);
    for (const auto& [kind, rate] : wanted)
        for (auto c : layout)
            if (c.kind == kind) {
                c.rate = rate;
                plan.layout.push_back(c);
            }
    return plan;
}

bool Filters(const QString& name, double, ChannelFilterSettings* out) {
    const bool snore = name.compare("Snore", Qt::CaseInsensitive) == 0;
    const bool ecg = name.compare("ECG", Qt::CaseInsensitive) == 0;
    out->LFCutoff = snore ? 10.0 : ecg ? 0.5 : 0.1;
    out->HFCutoff = snore ? 45.0 : ecg ? 40.0 : 5.0;
    return true;
}

void ClearChannels(const QString& folder) {
    QDir(folder + "/raw").removeRecursively();
    QDir(folder + "/flt").removeRecursively();
}

int SplitAndFilterCleared(const QString& folder) {
    AnalysisRegistry none;
    EventStore store;
    CaseProcessorOptions options;
    options.filterLookup = Filters;
    options.registry = &none;
    options.store = &store;
    std::atomic<int> cancel{0};
    return CaseProcessor(folder, &cancel, options);
}

int SplitAndFilter(const QString& folder) {
    ClearChannels(folder);
    return SplitAndFilterCleared(folder);
}

fixtures::NightPlan Qel320() {
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 8.0;
    plan.seed = 5;
    plan.noise = true;
    return plan;
}

enum Which { kSeven = 0, kQel320 = 1 };

Night& NightOf(int which) {
    static std::unique_ptr<Night> nights[2];
    std::unique_ptr<Night>& night = nights[which];
    if (!night) {
        night = std::make_unique<Night>();
        night->folder = night->dir.path();
        fixtures::WriteDt(fixtures::Generate(which == kSeven ? SevenSignals() : Qel320()),
                          night->folder + "/GET_WAVE.dt");
        SplitAndFilter(night->folder);
    }
    return *night;
}

// The night's split and filter time, measured once when no benchmark did.
double SplitFilterSeconds(Night& n) {
    if (n.splitFilterSeconds <= 0) {
        const auto t0 = std::chrono::steady_clock::now();
        SplitAndFilter(n.folder);
        n.splitFilterSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return n.splitFilterSeconds;
}

void BM_SplitAndFilter(benchmark::State& state) {
    Night& n = NightOf(static_cast<int>(state.range(0)));
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SplitAndFilter(n.folder));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    n.splitFilterSeconds = seconds / static_cast<double>(state.iterations());
}

// A fresh store and context on the night's case folder.
struct Run {
    EventStore store;
    ProcessJob job;
    AnalysisContext context;
    explicit Run(const QString& folder) {
        context.caseFolder = folder;
        context.fltFolder = folder + "/flt";
        context.resFolder = folder + "/res";
        context.store = &store;
        context.job = &job;
    }
};

template <bool Parallel>
void BM_Analyses(benchmark::State& state) {
    Night& n = NightOf(static_cast<int>(state.range(0)));
    SplitFilterSeconds(n);
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    double seconds = 0;
    for (auto _ : state) {
        Run run(n.folder);
        const AnalysisContext& context = run.context;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Parallel ? RunCaseAnalysesParallel(registry, context) : RunCaseAnalyses(registry, context));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["vs_split_filter"] = seconds / static_cast<double>(state.iterations()) / n.splitFilterSeconds;
}

// One analysis alone (what it depends on has run before, untimed).
void BM_OneAnalysis(benchmark::State& state, const char* className) {
    Night& n = NightOf(static_cast<int>(state.range(0)));
    SplitFilterSeconds(n);
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(n.folder);
        const AnalysisContext& context = run.context;
        for (const QString& d : registry.Dependencies(className)) registry.Create(d)->Run(context);
        auto analysis = registry.Create(className);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(analysis->Run(context));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["vs_split_filter"] = seconds / static_cast<double>(state.iterations()) / n.splitFilterSeconds;
}

// The analyses of a night beside its split and filtering, pair by pair (the
// channel files cleared untimed before each split).
void PrintRatios(int which, const char* night, int pairs) {
    Night& n = NightOf(which);
    AnalysisRegistry registry;
    RegisterCaseAnalyses(registry);
    bench::Setups setups;
    setups.anchor = [&] { ClearChannels(n.folder); };
    auto split = [&] { SplitAndFilterCleared(n.folder); };
    for (const bool parallel : {true, false}) {
        auto analyses = [&] {
            Run run(n.folder);
            if (parallel) RunCaseAnalysesParallel(registry, run.context);
            else RunCaseAnalyses(registry, run.context);
        };
        const bench::Paired p = bench::RunPaired(split, analyses, pairs, 0.05, setups);
        const std::string what = std::string(parallel ? "analyses side by side" : "analyses one after the other") +
                                 " / split + filter, " + night;
        bench::PrintPaired(what.c_str(), p, 0);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_OneAnalysis, SpO2, "SpO2Invoke")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAnalysis, Effort, "EffortInvoke")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAnalysis, Flow, "FlowInvoke")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAnalysis, Pulse, "PulseInvoke")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAnalysis, Snore, "SnoreInvoke")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndFilter)->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Analyses, false)->Name("BM_AnalysesOneAfterTheOther")->Arg(kSeven)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Analyses, true)->Name("BM_AnalysesSideBySide")->Arg(kSeven)->Unit(benchmark::kMillisecond);
// The QEL320 night (argument 1): the heart rate from its ECG.
BENCHMARK(BM_SplitAndFilter)->Arg(kQel320)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneAnalysis, HeartRate, "HrInvoke")->Arg(kQel320)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Analyses, true)->Name("BM_AnalysesSideBySide")->Arg(kQel320)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int pairs = bench::TakePairsArgument(&argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (pairs > 0) {
        PrintRatios(kSeven, "8-hour 7-signal night", pairs);
        PrintRatios(kQel320, "8-hour QEL320 night", pairs);
    }
    return 0;
}
