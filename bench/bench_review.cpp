// Drawing the case window's strips (1600 x 900) on 8-hour generator nights of
// 7 and 11 channels: one screen of 30 s, 2 min, 10 min, 1 h and 8 h, each
// iteration paging one screen on (new samples every time), and building the
// min/max pyramids of a night. The counter "vs_30s" is a screen's time over
// the 30-s screen's.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "analysis/event_store.h"
#include "app/settings_set.h"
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

void BM_Screen(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const int64_t lengthMs = state.range(1) * 1000;
    Night& night = NightOf(channels);
    CWaveStrips strips;
    strips.Build(night.settings, night.files);
    strips.SetEvents(&night.events);
    strips.BuildPyramids();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(&painter);
    const int64_t recordMs = strips.RecordMs();
    int64_t begin = 0;
    for (auto _ : state) {
        strips.Draw(&dc, image.rect(), begin, lengthMs);
        begin += lengthMs;
        if (begin + lengthMs > recordMs) begin = 0;
    }
    state.counters["strips"] = strips.Count();
    benchmark::DoNotOptimize(image.bits());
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
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
