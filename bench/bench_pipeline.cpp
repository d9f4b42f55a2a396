// Splitting and filtering an 8-hour night of a 7-signal recording and of an
// 11-signal polygraph, each beside one plain read of the same recording file.
// Prints the ratios at the end (target: split + filter within 5 times the
// plain read), also when only aggregates are reported (their medians).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_registry.h"
#include "analysis/case_processor.h"
#include "analysis/event_store.h"
#include "cases/edf_file.h"

namespace {

struct Signal {
    const char* label;
    int rate;
};

constexpr Signal kSeven[] = {{"Flow", 100}, {"Thorax", 25}, {"Abdom", 25}, {"SpO2", 4},
                              {"Pulse", 1},  {"Pos", 1},     {"Snore", 100}};
constexpr Signal kPolygraph[] = {{"C3", 200},   {"C4", 200},    {"EOG L", 200}, {"EOG R", 200},
                                 {"EMG", 200},  {"ECG", 200},   {"Flow", 100},  {"Thorax", 25},
                                 {"Abdom", 25}, {"SpO2", 4},    {"Snore", 200}};
constexpr int kSeconds = 8 * 3600;

// A night's case folder, written once.
class Night {
public:
    static Night& Seven() {
        static Night night(kSeven, std::size(kSeven));
        return night;
    }
    static Night& Polygraph() {
        static Night night(kPolygraph, std::size(kPolygraph));
        return night;
    }
    QString folder() const { return m_dir.path() + "/case"; }
    QString recording() const { return folder() + "/GET_WAVE.dt"; }

private:
    Night(const Signal* table, size_t count) {
        const std::vector<Signal> kSignals(table, table + count);
        QDir().mkpath(folder());
        EDF_HEAD h;
        const int ns = static_cast<int>(kSignals.size());
        h.SetField(edf::kVersion, "0");
        h.SetField(edf::kStartDate, "05.12.26");
        h.SetField(edf::kStartTime, "22.30.00");
        h.SetField(edf::kHeaderBytes, QString::asprintf("%.8d", (ns + 1) * 256));
        h.SetField(edf::kRecordDuration, "1");
        h.SetField(edf::kSignalCount, QString::number(ns));
        h.AllocSignals(ns);
        for (int s = 0; s < ns; ++s) {
            h.SetSignalField(edf::kLabel, s, kSignals[s].label);
            h.SetSignalField(edf::kSamplesPerRecord, s, QString::number(kSignals[s].rate));
        }
        CEdfFile f;
        f.WriteHeader(recording(), &h);
        std::vector<int16_t> record;
        uint32_t noise = 12345;
        for (int r = 0; r < kSeconds; ++r) {
            record.clear();
            for (const Signal& sig : kSignals) {
                for (int i = 0; i < sig.rate; ++i) {
                    const double t = r + static_cast<double>(i) / sig.rate;
                    noise = noise * 1664525u + 1013904223u;
                    const double n = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
                    double v = 0;
                    if (sig.rate >= 25)
                        v = 2000 * std::sin(2 * M_PI * 0.25 * t) + 800 * std::sin(2 * M_PI * 0.03 * t) + 200 * n +
                            300 * std::sin(2 * M_PI * 50 * t);
                    else if (sig.rate == 4)
                        v = 95 + 2 * std::sin(2 * M_PI * t / 600);
                    else
                        v = sig.label[0] == 'P' && sig.label[1] == 'o' ? 1 + (r / 1800) % 4 : 70;
                    record.push_back(static_cast<int16_t>(std::lround(v)));
                }
            }
            f.AppendRecords(record.data(), static_cast<qint64>(record.size() * 2));
        }
        f.WriteRecordCount(kSeconds);
    }
    QTemporaryDir m_dir;
};

bool Cutoffs(const QString& name, double, ChannelFilterSettings* out) {
    if (name == "Snore") *out = ChannelFilterSettings{10.0, 45.0, 1, 50.0, {}, {}};
    else if (name.startsWith('C') || name.startsWith('E')) *out = ChannelFilterSettings{0.3, 35.0, 1, 50.0, {}, {}};
    else *out = ChannelFilterSettings{0.1, 5.0, 0, 50.0, {}, {}};
    return true;
}

void PlainRead(benchmark::State& state, Night& night) {
    const QString path = night.recording();
    std::vector<char> buffer(1 << 20);
    int64_t bytes = 0;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        qint64 n = 0;
        while ((n = f.read(buffer.data(), static_cast<qint64>(buffer.size()))) > 0) bytes += n;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(bytes);
}
void BM_PlainRead(benchmark::State& state) { PlainRead(state, Night::Seven()); }
void BM_PlainRead11(benchmark::State& state) { PlainRead(state, Night::Polygraph()); }
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void SplitAndFilter(benchmark::State& state, Night& night) {
    const QString folder = night.folder();
    AnalysisRegistry none;
    EventStore store;
    CaseProcessorOptions options;
    options.filterLookup = Cutoffs;
    options.registry = &none;
    options.store = &store;
    std::atomic<int> cancel{0};
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
        state.ResumeTiming();
        if (CaseProcessor(folder, &cancel, options) != kCaseProcessDone) state.SkipWithError("processing failed");
    }
}
void BM_SplitAndFilter(benchmark::State& state) { SplitAndFilter(state, Night::Seven()); }
void BM_SplitAndFilter11(benchmark::State& state) { SplitAndFilter(state, Night::Polygraph()); }
BENCHMARK(BM_SplitAndFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndFilter11)->Unit(benchmark::kMillisecond);

// The split alone, for where the time goes.
void BM_SplitOnly(benchmark::State& state) {
    const QString folder = Night::Seven().folder();
    QDir().mkpath(folder + "/raw");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder + "/raw").removeRecursively();
        QDir().mkpath(folder + "/raw");
        state.ResumeTiming();
        CEdfToRawConverter converter;
        if (converter.Convert(Night::Seven().recording(), folder + "/raw", "raw") != 1) state.SkipWithError("split failed");
    }
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratios: of each benchmark's median where
// repetitions give one (also when only aggregates are shown), else of its run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !m_median.count(name)) m_times[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = run.GetAdjustedRealTime();
                m_median[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("BM_SplitAndFilter", "BM_PlainRead", "8-hour 7-signal night");
        Ratio("BM_SplitAndFilter11", "BM_PlainRead11", "8-hour 11-signal polygraph");
        std::fflush(stdout);
    }

private:
    void Ratio(const char* split, const char* read, const char* night) {
        const auto r = m_times.find(read);
        const auto s = m_times.find(split);
        if (r != m_times.end() && s != m_times.end() && r->second > 0)
            std::printf("split + filter / plain read, %s = %.1f (target: at most 5)\n", night, s->second / r->second);
    }
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_median;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Night::Seven();
    Night::Polygraph();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
