// Drawing the case window's strips (1600 x 900) on 8-hour generator nights of
// 7 and 11 channels: one screen of 30 s, 2 min, 10 min, 1 h and 8 h, each
// iteration paging one screen on (new samples every time), and building the
// min/max pyramids of a night. The counter "vs_30s" is a screen's time over
// the 30-s screen's; at the end the whole-night screen and the 30-s screen
// run pair by pair and the median ratio is printed (--pairs=N, default 11).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "analysis/event_store.h"
#include "app/settings_set.h"
#include "bench/paired.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "review/wave_strips.h"
#include "tools/fixtures/fixtures.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// A night's channel files mapped as an open case maps them, with the shipped
// display styles and event types and the night's true events in the store.
struct Night {
    QTemporaryDir dir;
    CGlobalTX41Set settings;
    CCaseFiles files;
    EventStore events;
    int seconds = 0;
};

int MarkOf(fixtures::EventType t) {
    switch (t) {
        case fixtures::EventType::ObstructiveApnea:
        case fixtures::EventType::CentralApnea:
        case fixtures::EventType::MixedApnea: return 4;
        case fixtures::EventType::Hypopnea: return 5;
        case fixtures::EventType::Desaturation: return 6;
        case fixtures::EventType::Snore: return 9;
        default: return 0;
    }
}

std::unique_ptr<Night> MakeNight(int channels) {
    auto n = std::make_unique<Night>();
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("PSG");
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 8.0;
    plan.seed = static_cast<uint64_t>(channels);
    plan.noise = true;
    plan.layout = fixtures::DefaultLayout(plan.model, plan.kind);
    plan.layout.resize(static_cast<size_t>(channels));
    const fixtures::Night night = fixtures::Generate(plan);
    n->seconds = night.seconds;
    const QString config = QStringLiteral(VANTORIX_SOURCE_DIR "/data/home/config/sysconfig.xml");
    n->settings.m_ShowChanStyle.Load(config);
    n->settings.m_ShowChanStyle.DefaultColor();
    n->settings.m_MarkSettings.Load(config);
    std::vector<CaseChannel> list;
    for (const fixtures::Channel& c : night.channels) {
        const QString name = c.plan.label;
        int id = -1;
        for (const tCHAN_STYLE& s : n->settings.m_ShowChanStyle.GetStyles())
            if (s.Name.compare(name, Qt::CaseInsensitive) == 0) id = s.ID;
        if (id < 0) continue;
        ChannelInfo info;
        info.ID = id;
        info.Name = name;
        info.PysiDim = c.plan.unit;
        info.PhysiMin = c.plan.physMin;
        info.PhysiMax = c.plan.physMax;
        info.DigiMin = c.plan.digMin;
        info.DigiMax = c.plan.digMax;
        info.Samples = c.plan.rate;
        n->settings.m_ChannelList.m_vecChannels.push_back(info);
        list.push_back({id, name, c.plan.rate});
        QFile f(n->dir.filePath(ChannelFileBaseName(name) + QStringLiteral(".flt")));
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write(reinterpret_cast<const char*>(c.digital.data()), static_cast<qint64>(c.digital.size() * 2));
    }
    n->files.SetChannels(list);
    n->files.SetFolder(n->dir.path());
    n->files.SetRecordStartTime(night.start);
    n->files.SetRecordLength(night.seconds);
    n->files.BuildFilterFileList();
    n->files.OpenMappings(0, 0);
    n->events.SyncTypes(n->settings.m_MarkSettings);
    for (const fixtures::Event& e : night.events) {
        if (const int mark = MarkOf(e.type))
            n->events.AddAnalysisEvent({mark, 1, static_cast<int32_t>(e.beginMs), static_cast<int32_t>(e.endMs), 0});
    }
    return n;
}

Night& NightOf(int channels) {
    static std::map<int, std::unique_ptr<Night>> nights;
    auto& n = nights[channels];
    if (!n) n = MakeNight(channels);
    return *n;
}

// One screen of the case window on a night, paging on by a screen a draw.
struct Screen {
    CWaveStrips strips;
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter painter{&image};
    platform::CDC dc{&painter};
    int64_t lengthMs = 0;
    int64_t begin = 0;

    Screen(Night& night, int64_t length) : lengthMs(length) {
        strips.Build(night.settings, night.files);
        strips.SetEvents(&night.events);
        strips.BuildPyramids();
    }
    void Draw() {
        strips.Draw(&dc, image.rect(), begin, lengthMs);
        begin += lengthMs;
        if (begin + lengthMs > strips.RecordMs()) begin = 0;
        benchmark::DoNotOptimize(image.bits());
    }
};

// Seconds of a 30-s screen by channel count, for the "vs_30s" counter.
std::map<int, double>& ThirtySeconds() {
    static std::map<int, double> t;
    return t;
}

void BM_Screen(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int64_t seconds = state.range(1);
    Screen screen(NightOf(channels), seconds * 1000);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) screen.Draw();
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (seconds == 30) ThirtySeconds()[channels] = each;
    state.counters["strips"] = screen.strips.Count();
    if (const auto t = ThirtySeconds().find(channels); t != ThirtySeconds().end() && t->second > 0)
        state.counters["vs_30s"] = each / t->second;
}

void BM_BuildPyramids(benchmark::State& state) {
    Night& night = NightOf(static_cast<int>(state.range(0)));
    int64_t samples = 0;
    for (auto _ : state) {
        CWaveStrips strips;
        strips.Build(night.settings, night.files);
        strips.BuildPyramids();
        samples = 0;
        for (int i = 0; i < strips.Count(); ++i) samples += strips.Strip(i).count;
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(state.iterations() * samples);
}

}  // namespace

BENCHMARK(BM_Screen)
    ->ArgsProduct({{7, 11}, {30, 120, 600, 3600, 28800}})
    ->ArgNames({"channels", "seconds"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPyramids)->Arg(7)->Arg(11)->ArgName("channels")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Text needs fonts, and fonts a GUI application: the offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int pairs = bench::TakePairsArgument(&argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The whole 8-hour screen against a 30-s one, pair by pair.
    for (const int channels : {7, 11}) {
        if (pairs == 0) break;
        Night& night = NightOf(channels);
        Screen thirty(night, 30 * 1000);
        Screen whole(night, static_cast<int64_t>(night.seconds) * 1000);
        const bench::Paired p = bench::RunPaired([&] { thirty.Draw(); }, [&] { whole.Draw(); }, pairs);
        const std::string what = "whole-night screen / 30-s screen, " + std::to_string(channels) + " channels";
        bench::PrintPaired(what.c_str(), p, 1.3);
    }
    return 0;
}
