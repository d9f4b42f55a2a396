// Splitting and filtering an 8-hour night of a 7-signal recording and of an
// 11-signal polygraph, each beside one plain read of the same recording file
// (read() into a page-aligned buffer: an unaligned one moves the read's time
// several-fold). At the end both run pair by pair and the median ratio of the
// pairs is printed (--pairs=N, default 11; target: split + filter within 6
// times the plain read).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_registry.h"
#include "analysis/case_processor.h"
#include "analysis/event_store.h"
#include "bench/paired.h"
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

// One read of the whole file, in 1 MiB read() calls into a page-aligned buffer.
int64_t ReadOnce(const QString& path) {
    constexpr size_t kBuffer = 1 << 20;
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    static const std::unique_ptr<char, Free> buffer(static_cast<char*>(std::aligned_alloc(4096, kBuffer)));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int64_t bytes = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.get(), kBuffer)) > 0) bytes += n;
    ::close(fd);
    benchmark::DoNotOptimize(buffer.get());
    return bytes;
}

void PlainRead(benchmark::State& state, Night& night) {
    const QString path = night.recording();
    int64_t bytes = 0;
    for (auto _ : state) bytes += ReadOnce(path);
    state.SetBytesProcessed(bytes);
}
void BM_PlainRead(benchmark::State& state) { PlainRead(state, Night::Seven()); }
void BM_PlainRead11(benchmark::State& state) { PlainRead(state, Night::Polygraph()); }
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The case folder processed from its recording, without analyses.
bool ProcessOnce(const QString& folder, bool clear) {
    if (clear)
        for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
    AnalysisRegistry none;
    EventStore store;
    CaseProcessorOptions options;
    options.filterLookup = Cutoffs;
    options.registry = &none;
    options.store = &store;
    std::atomic<int> cancel{0};
    return CaseProcessor(folder, &cancel, options) == kCaseProcessDone;
}

void SplitAndFilter(benchmark::State& state, Night& night) {
    const QString folder = night.folder();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
        state.ResumeTiming();
        if (!ProcessOnce(folder, false)) state.SkipWithError("processing failed");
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

// Split + filter against the plain read, pair by pair. The folder is cleared
// untimed before each processing, as in the benchmark above.
void PrintRatio(Night& night, const char* what, int pairs) {
    const QString folder = night.folder();
    const QString recording = night.recording();
    bench::Setups setups;
    setups.test = [&] {
        for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
    };
    const bench::Paired result = bench::RunPaired([&] { ReadOnce(recording); }, [&] { ProcessOnce(folder, false); },
                                                  pairs, 0.02, setups);
    const std::string text = std::string("split + filter / page-aligned plain read, ") + what;
    bench::PrintPaired(text.c_str(), result, 6);
}
}  // namespace

int main(int argc, char** argv) {
    const int pairs = bench::TakePairsArgument(&argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Night::Seven();
    Night::Polygraph();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (pairs > 0) {
        PrintRatio(Night::Seven(), "8-hour 7-signal night", pairs);
        PrintRatio(Night::Polygraph(), "8-hour 11-signal polygraph", pairs);
    }
    return 0;
}
