// Splitting and filtering an 8-hour night of a 7-signal recording, beside one
// plain read of the same recording file. Prints the ratio at the end (target:
// split + filter within 20 times the plain read, channels filtered in parallel).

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

constexpr Signal kSignals[] = {{"Flow", 100}, {"Thorax", 25}, {"Abdom", 25}, {"SpO2", 4},
                               {"Pulse", 1},  {"Pos", 1},     {"Snore", 100}};
constexpr int kSeconds = 8 * 3600;

// The night's case folder, written once.
class Night {
public:
    static Night& Get() {
        static Night night;
        return night;
    }
    QString folder() const { return m_dir.path() + "/case"; }
    QString recording() const { return folder() + "/GET_WAVE.dt"; }

private:
    Night() {
        QDir().mkpath(folder());
        EDF_HEAD h;
        const int ns = static_cast<int>(std::size(kSignals));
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
                    if (sig.rate == 100 || sig.rate == 25)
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
    else *out = ChannelFilterSettings{0.1, 5.0, 0, 50.0, {}, {}};
    return true;
}

void BM_PlainRead(benchmark::State& state) {
    const QString path = Night::Get().recording();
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
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_SplitAndFilter(benchmark::State& state) {
    const QString folder = Night::Get().folder();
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
BENCHMARK(BM_SplitAndFilter)->Unit(benchmark::kMillisecond);

// The split alone, for where the time goes.
void BM_SplitOnly(benchmark::State& state) {
    const QString folder = Night::Get().folder();
    QDir().mkpath(folder + "/raw");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder + "/raw").removeRecursively();
        QDir().mkpath(folder + "/raw");
        state.ResumeTiming();
        CEdfToRawConverter converter;
        if (converter.Convert(Night::Get().recording(), folder + "/raw", "raw") != 1) state.SkipWithError("split failed");
    }
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto read = m_times.find("BM_PlainRead");
        const auto split = m_times.find("BM_SplitAndFilter");
        if (read != m_times.end() && split != m_times.end() && read->second > 0)
            std::printf("split + filter / plain read = %.1f (target: at most 20)\n", split->second / read->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Night::Get();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
