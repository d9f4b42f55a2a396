#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/analysis_registry.h"
#include "analysis/case_processor.h"
#include "analysis/channel_filter.h"
#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "analysis/parallel_invoke.h"
#include "platform/fs/safe_save.h"
#include "tests/cases/edf_sample_test.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A breathing wave on a drifting baseline for Flow; SpO2 steps between two values.
int16_t Sample(int signal, int64_t record, int index) {
    if (signal == 1) return static_cast<int16_t>(record % 2 == 0 ? 95 : 96);
    const double t = static_cast<double>(record) + index / 10.0;
    return static_cast<int16_t>(1000 * std::sin(2 * M_PI * 0.3 * t) + 3000 * std::sin(2 * M_PI * 0.02 * t));
}

bool FlowFilter(const QString& name, double rate, ChannelFilterSettings* out) {
    if (name != "Flow" || rate != 10.0) return false;
    *out = ChannelFilterSettings{0.1, 4.0, 0, 50.0, {}, {}};
    return true;
}

class FakeAnalysis : public CaseAnalysis {
public:
    FakeAnalysis(QStringList* log, QString name, int result, int eventType, std::atomic<int>* cancelOnRun = nullptr)
        : m_log(log), m_name(std::move(name)), m_result(result), m_type(eventType), m_cancel(cancelOnRun) {}
    int Run(const AnalysisContext& context) override {
        {
            // Analyses of one wave run on threads of their own.
            static std::mutex logMutex;
            std::lock_guard<std::mutex> lock(logMutex);
            *m_log << m_name;
        }
        EXPECT_TRUE(QFileInfo(context.fltFolder + "/Flow.flt").isFile());
        context.store->AddAnalysisEvent({m_type, 1, 1000, 2000, 7});
        if (m_cancel) *m_cancel = 1;
        return m_result;
    }

private:
    QStringList* m_log;
    QString m_name;
    int m_result;
    int m_type;
    std::atomic<int>* m_cancel;
};

class CaseProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessMessageHandler([this](const QString& text) { messages << text; });
        folder = dir.path() + "/Case/12";
        ASSERT_TRUE(QDir().mkpath(folder));
        options.filterLookup = FlowFilter;
        options.registry = &registry;
        options.store = &store;
        options.threads = 2;
    }
    void TearDown() override { SetProcessMessageHandler(nullptr); }
    bool WriteRecording(bool unfiltered, int64_t records = 120) {
        return vtest::WriteEdf(folder + "/GET_WAVE.dt", {{"Flow", 10}, {"SpO2", 1}}, records, Sample, unfiltered);
    }
    int Run(std::atomic<int>* cancel) { return CaseProcessor(folder + "/", cancel, options); }

    vtest::TempDir dir;
    QString folder;
    QStringList messages;
    AnalysisRegistry registry;
    EventStore store;
    CaseProcessorOptions options;
};

}  // namespace

TEST(CaseProcessorGlobals, ResetClearsStepProgressAndFinished) {
    g_strProcessStep = QStringLiteral("x");
    g_nProcessProgress = 40;
    g_nProcessFinished = 1;
    ResetCaseGlobals();
    EXPECT_TRUE(g_strProcessStep.Get().isEmpty());
    EXPECT_EQ(g_nProcessProgress.load(), 0);
    EXPECT_EQ(g_nProcessFinished.load(), 0);
}

TEST_F(CaseProcessorTest, MarkedRecordingSplitsStraightIntoFlt) {
    ASSERT_TRUE(WriteRecording(true));
    std::atomic<int> cancel{0};
    ResetCaseGlobals();
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(g_nProcessFinished.load(), 1);
    EXPECT_EQ(g_pCancelFlag.load(), nullptr);
    EXPECT_FALSE(QDir(folder + "/raw").exists());
    // Samples copied unchanged: the first record of Flow.
    const QByteArray flt = ReadAll(folder + "/flt/Flow.flt");
    ASSERT_EQ(flt.size(), 120 * 10 * 2);
    EXPECT_EQ(reinterpret_cast<const int16_t*>(flt.constData())[3], Sample(0, 0, 3));
    EXPECT_TRUE(QFileInfo(folder + "/res/all.evt").isFile());
    EXPECT_EQ(store.GetFilePath(), folder + "/res/all.evt");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CaseProcessorTest, PlainRecordingIsSplitFilteredAndReusedOnTheNextRun) {
    ASSERT_TRUE(WriteRecording(false));
    std::atomic<int> cancel{0};
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    const QByteArray raw = ReadAll(folder + "/raw/Flow.raw");
    const QByteArray flt = ReadAll(folder + "/flt/Flow.flt");
    ASSERT_EQ(raw.size(), 2400);
    ASSERT_EQ(flt.size(), 2400);
    EXPECT_NE(raw, flt);  // the drift is gone
    EXPECT_EQ(ReadAll(folder + "/raw/SpO2.raw"), ReadAll(folder + "/flt/SpO2.flt"));  // trends stay as they are

    // The second run takes the complete raw files as they are.
    QByteArray marked = raw;
    marked.replace(0, 4, "MARK");
    {
        QFile f(folder + "/raw/Flow.raw");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(marked);
    }
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(ReadAll(folder + "/raw/Flow.raw"), marked);
}

TEST_F(CaseProcessorTest, CancelLeavesNothingALaterRunTrusts) {
    ASSERT_TRUE(WriteRecording(false));
    // Cancelled during the split.
    std::atomic<int> cancel{1};
    EXPECT_EQ(Run(&cancel), kCaseProcessCancelled);
    EXPECT_EQ(g_nProcessFinished.load(), 1);
    EXPECT_FALSE(QFile::exists(folder + "/raw/Flow.raw"));
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));

    // Cancelled during the filtering.
    cancel = 0;
    options.filterLookup = [&cancel](const QString& name, double rate, ChannelFilterSettings* out) {
        cancel = 1;
        return FlowFilter(name, rate, out);
    };
    EXPECT_EQ(Run(&cancel), kCaseProcessCancelled);
    EXPECT_FALSE(QFile::exists(folder + "/flt/Flow.flt"));
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));
    EXPECT_TRUE(QDir(folder + "/flt").entryList({"*.part"}, QDir::Files).isEmpty());

    // Cancelled during the analyses: no events are saved.
    cancel = 0;
    options.filterLookup = FlowFilter;
    QStringList log;
    registry.Register("CancelInvoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "Cancel", 1, 4, &cancel); });
    EXPECT_EQ(Run(&cancel), kCaseProcessCancelled);
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));

    // A later run does the whole job.
    registry.Clear();
    cancel = 0;
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(QFileInfo(folder + "/raw/Flow.raw").size(), 2400);
    EXPECT_EQ(QFileInfo(folder + "/flt/Flow.flt").size(), 2400);
    EXPECT_TRUE(QFile::exists(folder + "/res/all.evt"));
}

TEST_F(CaseProcessorTest, AnalysesRunInDependencyOrderAndTheirEventsAreSaved) {
    ASSERT_TRUE(WriteRecording(true));
    QStringList log;
    // Registered in an order their dependencies do not allow.
    ASSERT_TRUE(registry.Register("ReportInvoke", {"FlowInvoke", "SpO2Invoke"},
                                  [&] { return std::make_unique<FakeAnalysis>(&log, "Report", 1, 12); }));
    ASSERT_TRUE(registry.Register("FlowInvoke", {"SpO2Invoke"}, [&] { return std::make_unique<FakeAnalysis>(&log, "Flow", 1, 4); }));
    ASSERT_TRUE(registry.Register("SpO2Invoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "SpO2", 1, 6); }));
    ASSERT_TRUE(registry.Register("SnoreInvoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "Snore", 0, 9); }));
    ASSERT_TRUE(registry.Register("SnoreReport", {"SnoreInvoke"}, [&] { return std::make_unique<FakeAnalysis>(&log, "SnoreReport", 1, 9); }));
    EXPECT_FALSE(registry.Register("FlowInvoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "x", 1, 1); }));

    std::atomic<int> cancel{0};
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    // Dependants after what they depend on; SnoreReport skipped: Snore failed.
    ASSERT_EQ(log.size(), 4);
    EXPECT_LT(log.indexOf("SpO2"), log.indexOf("Flow"));
    EXPECT_LT(log.indexOf("Flow"), log.indexOf("Report"));
    EXPECT_TRUE(log.contains("Snore"));

    EventStore back;
    ASSERT_EQ(back.Load(folder + "/res/all.evt"), 1);
    EXPECT_EQ(back.GetEventCount(4), 1);
    EXPECT_EQ(back.GetEventCount(6), 1);
    EXPECT_EQ(back.GetEventCount(9), 1);
}

namespace {

// Waits (a while at most) for its dependant's preparation, which must
// therefore run beside it; the dependant's Run sees what it prepared.
class WaitsForPreparation : public CaseAnalysis {
public:
    explicit WaitsForPreparation(std::atomic<int>* prepared) : m_prepared(prepared) {}
    int Run(const AnalysisContext&) override {
        for (int i = 0; i < 500 && m_prepared->load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return m_prepared->load() != 0 ? 1 : 0;
    }

private:
    std::atomic<int>* m_prepared;
};

class Prepares : public CaseAnalysis {
public:
    Prepares(std::atomic<int>* prepared, int* runsWithPrepared) : m_prepared(prepared), m_runs(runsWithPrepared) {}
    void Prepare(const AnalysisContext& context) override {
        EXPECT_EQ(context.store, nullptr);
        m_mine = true;
        *m_prepared = 1;
    }
    int Run(const AnalysisContext& context) override {
        if (!m_mine) Prepare(context);
        ++*m_runs;
        return 1;
    }

private:
    std::atomic<int>* m_prepared;
    int* m_runs;
    bool m_mine = false;
};

}  // namespace

TEST_F(CaseProcessorTest, DependantsPrepareBesideWhatTheyDependOn) {
    ASSERT_TRUE(WriteRecording(true));
    std::atomic<int> prepared{0};
    int runs = 0;
    ASSERT_TRUE(registry.Register("SpO2Invoke", {}, [&] { return std::make_unique<WaitsForPreparation>(&prepared); }));
    ASSERT_TRUE(registry.Register("FlowInvoke", {"SpO2Invoke"}, [&] { return std::make_unique<Prepares>(&prepared, &runs); }));
    std::atomic<int> cancel{0};
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(runs, 1);

    // A dependant whose dependency failed is skipped; its preparation still ends.
    prepared = 0;
    runs = 0;
    AnalysisRegistry failing;
    ASSERT_TRUE(failing.Register("SpO2Invoke", {}, [&] { return std::make_unique<FakeAnalysis>(&messages, "SpO2", 0, 6); }));
    ASSERT_TRUE(failing.Register("FlowInvoke", {"SpO2Invoke"}, [&] { return std::make_unique<Prepares>(&prepared, &runs); }));
    options.registry = &failing;
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(prepared.load(), 1);
}

TEST(AnalysisRegistryOrder, RefusesMissingDependenciesAndCycles) {
    AnalysisRegistry registry;
    auto none = [] { return std::unique_ptr<CaseAnalysis>(); };
    registry.Register("A", {"B"}, none);
    registry.Register("B", {"C"}, none);
    QString error;
    EXPECT_FALSE(registry.RunOrder(nullptr, &error));
    EXPECT_TRUE(error.contains("C")) << error.toStdString();
    registry.Register("C", {"A"}, none);
    EXPECT_FALSE(registry.RunOrder(nullptr, &error));
    EXPECT_TRUE(error.contains("cycle")) << error.toStdString();
    EXPECT_FALSE(registry.Register("", {}, none));
    EXPECT_EQ(registry.ClassNames(), QStringList({"A", "B", "C"}));
}

TEST_F(CaseProcessorTest, MissingOrDamagedRecordingFails) {
    std::atomic<int> cancel{0};
    EXPECT_EQ(Run(&cancel), kCaseProcessFailed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(".dt file is not exist"));
    ASSERT_TRUE(WriteRecording(false));
    {
        QFile f(folder + "/GET_WAVE.dt");
        ASSERT_TRUE(f.resize(f.size() - 10));
    }
    EXPECT_EQ(Run(&cancel), kCaseProcessFailed);
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));
    EXPECT_EQ(g_nProcessFinished.load(), 1);
    // Records that claim years each: refused before anything is sized by the length.
    ASSERT_TRUE(vtest::WriteEdf(folder + "/GET_WAVE.dt", {{"Flow", 10}, {"SpO2", 1}}, 4, Sample, false, 99999999));
    EXPECT_EQ(Run(&cancel), kCaseProcessFailed);
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));
}

namespace {

// Reports half its share, waits until every analysis of its wave has done the
// same, then notes what the job shows.
class HalfwayAnalysis : public CaseAnalysis {
public:
    HalfwayAnalysis(std::atomic<int>* halfway, int wave, std::vector<int>* seen, std::mutex* m)
        : m_halfway(halfway), m_wave(wave), m_seen(seen), m_mutex(m) {}
    int Run(const AnalysisContext& context) override {
        context.job->SetSlotStep(context.slot, QStringLiteral("step %1").arg(context.slot));
        context.job->SetSlotProgress(context.slot, 50);
        ++*m_halfway;
        while (m_halfway->load() < m_wave) std::this_thread::yield();
        std::lock_guard<std::mutex> lock(*m_mutex);
        m_seen->push_back(context.job->Progress());
        return 1;
    }

private:
    std::atomic<int>* m_halfway;
    int m_wave;
    std::vector<int>* m_seen;
    std::mutex* m_mutex;
};

}  // namespace

// Analyses side by side each fill a slot of the job; the job shows their sum.
TEST(CaseAnalysesProgress, ParallelAnalysesAddUpTheirSlots) {
    AnalysisRegistry registry;
    std::atomic<int> halfway{0};
    std::vector<int> seen;
    std::mutex m;
    for (const char* name : {"A", "B", "C"})
        registry.Register(name, {}, [&] { return std::make_unique<HalfwayAnalysis>(&halfway, 3, &seen, &m); });
    registry.Register("D", {"A", "B", "C"}, [&] { return std::make_unique<HalfwayAnalysis>(&halfway, 4, &seen, &m); });
    ProcessJob job;
    EventStore store;
    AnalysisContext context;
    context.store = &store;
    context.job = &job;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, context));
    ASSERT_EQ(seen.size(), 4u);
    // Three of four at half: 3 * 50 / 4; then the first wave whole and D at half.
    for (int i = 0; i < 3; ++i) EXPECT_GE(seen[i], 37) << i;
    EXPECT_EQ(seen[3], (300 + 50) / 4);
    EXPECT_EQ(job.Progress(), 100);
    EXPECT_EQ(job.Step(), QStringLiteral("step 3"));
    EXPECT_FALSE(job.Finished());  // the processing finishes the job, not the analyses
}

// Two cases processed at once, each for its own job: one cancel stops only
// its own case, and neither touches the default job's words.
TEST(CaseProcessorJobs, TwoJobsAtOnceKeepTheirWordsApart) {
    ResetCaseGlobals();
    vtest::TempDir dir;
    const QString first = dir.path() + "/Case/1", second = dir.path() + "/Case/2";
    for (const QString& f : {first, second}) {
        ASSERT_TRUE(QDir().mkpath(f));
        ASSERT_TRUE(vtest::WriteEdf(f + "/GET_WAVE.dt", {{"Flow", 10}, {"SpO2", 1}}, 600, Sample, false));
    }
    AnalysisRegistry registry;
    QStringList log;
    registry.Register("FlowInvoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "Flow", 1, 4); });
    CaseProcessorOptions options;
    options.filterLookup = FlowFilter;
    options.registry = &registry;
    options.threads = 1;
    EventStore firstStore, secondStore;
    ProcessJob firstJob, secondJob;
    secondJob.Cancel();  // asked to stop before it starts
    CaseProcessOutcome a, b;
    std::thread t([&] {
        CaseProcessorOptions o = options;
        o.store = &firstStore;
        a = CaseProcessor(first, firstJob, o);
    });
    CaseProcessorOptions o = options;
    o.store = &secondStore;
    b = CaseProcessor(second, secondJob, o);
    t.join();
    EXPECT_EQ(a.result, kCaseProcessDone);
    EXPECT_EQ(a.step, CaseProcessStep::None);
    EXPECT_EQ(b.result, kCaseProcessCancelled);
    EXPECT_EQ(b.step, CaseProcessStep::Split);
    EXPECT_TRUE(firstJob.Finished());
    EXPECT_TRUE(secondJob.Finished());
    EXPECT_EQ(firstJob.Progress(), 100);
    EXPECT_TRUE(QFile::exists(first + "/res/all.evt"));
    EXPECT_FALSE(QFile::exists(second + "/res/all.evt"));
    EXPECT_EQ(g_nProcessFinished.load(), 0);
    EXPECT_EQ(g_nProcessProgress.load(), 0);
    EXPECT_TRUE(g_strProcessStep.Get().isEmpty());
}

// The processing names where it ended and why.
TEST_F(CaseProcessorTest, OutcomeNamesTheStepItEndedIn) {
    ProcessJob job;
    CaseProcessOutcome o = CaseProcessor(folder, job, options);
    EXPECT_EQ(o.result, kCaseProcessFailed);
    EXPECT_EQ(o.step, CaseProcessStep::FindRecording);
    EXPECT_TRUE(o.reason.contains(".dt file is not exist"));
    EXPECT_TRUE(job.Finished());

    ASSERT_TRUE(WriteRecording(false));
    QStringList log;
    registry.Register("SpO2Invoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "SpO2", 0, 6); });
    registry.Register("FlowInvoke", {"SpO2Invoke"}, [&] { return std::make_unique<FakeAnalysis>(&log, "Flow", 1, 4); });
    registry.Register("PulseInvoke", {}, [&] { return std::make_unique<FakeAnalysis>(&log, "Pulse", 1, 7); });
    o = CaseProcessor(folder, job, options);
    // Done, but the caller learns which analyses' events are missing.
    EXPECT_EQ(o.result, kCaseProcessDone);
    EXPECT_TRUE(o.reason.isEmpty());
    EXPECT_EQ(o.incompleteAnalyses, QStringList({"SpO2Invoke", "FlowInvoke"}));

    options.filterLookup = [&job](const QString&, double, ChannelFilterSettings*) {
        job.Cancel();
        return false;
    };
    o = CaseProcessor(folder, job, options);
    EXPECT_EQ(o.result, kCaseProcessCancelled);
    EXPECT_EQ(o.step, CaseProcessStep::Filter);
}

namespace {

// Breathing on a slow drift with noise, driven into both rails for a minute.
int16_t LongSample(int signal, int64_t record, int index) {
    if (signal == 2) return static_cast<int16_t>(95 + record % 3);
    const int rate = signal == 0 ? 50 : 25;
    const double t = static_cast<double>(record) + static_cast<double>(index) / rate;
    uint32_t h = static_cast<uint32_t>(record * 977 + index * 131 + signal * 7);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    double v = 6000 + 3000 * std::sin(2 * M_PI * 0.25 * t) + 5000 * std::sin(2 * M_PI * 0.003 * t) +
               static_cast<double>(h % 801) - 400;
    if (record >= 5000 && record < 5060) v *= 8;
    return ChannelFilter::Saturate(v);
}

bool LongFilters(const QString& name, double, ChannelFilterSettings* out) {
    if (name == "Flow") *out = ChannelFilterSettings{0.1, 5.0, 0, 50.0, {}, {}};
    else if (name == "Thorax") *out = ChannelFilterSettings{0.05, 2.0, 1, 10.0, {}, {}};
    else return false;
    return true;
}

std::vector<int16_t> ReadSamples(const QString& path) {
    const QByteArray bytes = ReadAll(path);
    std::vector<int16_t> v(static_cast<size_t>(bytes.size()) / 2);
    std::memcpy(v.data(), bytes.constData(), v.size() * 2);
    return v;
}

}  // namespace

// Three hours split and filtered in one pass, the blocks running while the
// split still writes: the raw files hold the recording, the filtered ones the
// whole-channel filter of them, whatever the number of workers.
TEST_F(CaseProcessorTest, SplitAndFilterInOnePassMatchTheWholeChannel) {
    const int64_t records = 3 * 3600;
    ASSERT_TRUE(vtest::WriteEdf(folder + "/GET_WAVE.dt", {{"Flow", 50}, {"Thorax", 25}, {"SpO2", 1}}, records,
                                LongSample, false));
    options.filterLookup = LongFilters;
    for (int threads : {1, 3}) {
        options.threads = threads;
        for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
        ProcessJob job;
        const CaseProcessOutcome o = CaseProcessor(folder, job, options);
        ASSERT_TRUE(o.Done()) << o.reason.toStdString();
        EXPECT_EQ(job.Progress(), 100);
        const struct {
            const char* name;
            int rate;
        } channels[] = {{"Flow", 50}, {"Thorax", 25}, {"SpO2", 1}};
        for (int s = 0; s < 3; ++s) {
            const QString name = QString::fromLatin1(channels[s].name);
            const std::vector<int16_t> raw = ReadSamples(folder + "/raw/" + name + ".raw");
            ASSERT_EQ(raw.size(), static_cast<size_t>(records * channels[s].rate)) << channels[s].name;
            for (size_t i = 0; i < raw.size(); i += 997)
                ASSERT_EQ(raw[i], LongSample(s, static_cast<int64_t>(i) / channels[s].rate,
                                             static_cast<int>(i % channels[s].rate)));
            std::vector<int16_t> whole = raw;
            ChannelFilterSettings settings;
            if (LongFilters(name, channels[s].rate, &settings)) {
                const ChannelFilter f = ChannelFilter::Design(settings, channels[s].rate);
                ASSERT_GT(f.Blocks(raw.size()).size(), 3u) << channels[s].name;
                ASSERT_TRUE(f.ApplyToSamples(whole.data(), whole.size()));
            }
            const std::vector<int16_t> flt = ReadSamples(folder + "/flt/" + name + ".flt");
            ASSERT_EQ(flt.size(), whole.size()) << channels[s].name;
            for (size_t i = 0; i < flt.size(); ++i)
                ASSERT_LE(std::abs(flt[i] - whole[i]), 1) << channels[s].name << " sample " << i << ", " << threads;
        }
        EXPECT_TRUE(QDir(folder + "/raw").entryList({"*.part*"}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(folder + "/flt").entryList({"*.part*"}, QDir::Files).isEmpty());
    }

    // A filtered file that cannot be put in place fails the filtering, with
    // no temporary file left behind and no events saved.
    for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder + "/flt/Thorax.flt"));
    ProcessJob job;
    const CaseProcessOutcome o = CaseProcessor(folder, job, options);
    EXPECT_TRUE(o.Failed());
    EXPECT_EQ(o.step, CaseProcessStep::Filter);
    EXPECT_TRUE(QDir(folder + "/flt").entryList({"*.part*"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));
}

namespace {

// Reads the codes an analysis is handed and the process-wide ones.
class CodesSeen : public CaseAnalysis {
public:
    explicit CodesSeen(int* handed, int* global) : m_handed(handed), m_global(global) {}
    int Run(const AnalysisContext& context) override {
        *m_handed = context.settings.codes.Apnea;
        *m_global = g_EventMarkCodes.Apnea;
        return 1;
    }

private:
    int* m_handed;
    int* m_global;
};

}  // namespace

// The codes' script may still be running when the processing starts: the
// defaults hold until the analyses, which get what the script set.
TEST_F(CaseProcessorTest, AnalysesGetTheCodesOfAScriptStillLoadingAtTheStart) {
    ASSERT_TRUE(WriteRecording(true));
    const QByteArray oldHome = qgetenv("VANTORIX_HOME");
    qputenv("VANTORIX_HOME", dir.path().toUtf8());
    {
        QFile script(dir.path() + "/mark.lua");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("Apnea = 40\n");
    }
    int handed = 0, global = 0;
    ASSERT_TRUE(registry.Register("FlowInvoke", {}, [&] { return std::make_unique<CodesSeen>(&handed, &global); }));
    StartLoadingEventMarkCodes();
    EXPECT_EQ(g_EventMarkCodes.Apnea, 4);
    std::atomic<int> cancel{0};
    EXPECT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(handed, 40);
    EXPECT_EQ(global, 40);
    EXPECT_EQ(WaitForEventMarkCodes(), 1);  // nothing pending any more
    g_EventMarkCodes.SetDefaults();
    if (oldHome.isEmpty()) qunsetenv("VANTORIX_HOME");
    else qputenv("VANTORIX_HOME", oldHome);
}

// The filter takes the split's samples from memory; its files are those of
// filtering the raw file the split writes beside it, block for block.
TEST_F(CaseProcessorTest, ChannelsFilteredFromMemoryMatchTheRawFilesFiltered) {
    // Long enough for several parts of the split and blocks of the filter.
    const int64_t records = 30000;
    ASSERT_TRUE(WriteRecording(false, records));
    std::atomic<int> cancel{0};
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    const QByteArray raw = ReadAll(folder + "/raw/Flow.raw");
    ASSERT_EQ(raw.size(), records * 10 * 2);
    const auto* samples = reinterpret_cast<const int16_t*>(raw.constData());
    for (const int64_t record : {int64_t(0), int64_t(11914), int64_t(11915), records - 1})
        for (int i : {0, 9}) ASSERT_EQ(samples[record * 10 + i], Sample(0, record, i)) << record << " " << i;
    EXPECT_EQ(ReadAll(folder + "/raw/SpO2.raw").size(), records * 2);

    ChannelFilterSettings settings;
    ASSERT_TRUE(FlowFilter("Flow", 10.0, &settings));
    const ChannelFilter filter = ChannelFilter::Design(settings, 10.0);
    ASSERT_GT(filter.Blocks(static_cast<size_t>(records * 10)).size(), 2u);
    const QString again = dir.path() + "/Flow.flt";
    ASSERT_EQ(FilterChannelFile(folder + "/raw/Flow.raw", again, filter), 1);
    EXPECT_EQ(ReadAll(folder + "/flt/Flow.flt"), ReadAll(again));
    EXPECT_EQ(ReadAll(folder + "/flt/SpO2.flt"), ReadAll(folder + "/raw/SpO2.raw"));
    EXPECT_TRUE(QDir(folder + "/raw").entryList({"*.part"}, QDir::Files).isEmpty());
}

namespace {

// Finds its channel as the program's analyses do, and looks at the file then.
class FindingAnalysis : public CaseAnalysis {
public:
    FindingAnalysis(QByteArray* seen, bool* missingFound) : m_seen(seen), m_missingFound(missingFound) {}
    int Run(const AnalysisContext& context) override {
        CaseSignal none;
        *m_missingFound = FindCaseSignal(context, {QStringLiteral("EEG")}, &none);
        CaseSignal flow;
        if (!FindCaseSignal(context, {QStringLiteral("Flow")}, &flow)) return 0;
        *m_seen = ReadAll(flow.path);
        return 1;
    }

private:
    QByteArray* m_seen;
    bool* m_missingFound;
};

}  // namespace

// An analysis that finds its channels starts with the split; each channel it
// finds is waited for until its file is whole and in place.
TEST_F(CaseProcessorTest, AnAnalysisFindingItsChannelGetsTheWholeFile) {
    ASSERT_TRUE(WriteRecording(false, 20000));
    QByteArray seen;
    bool missingFound = true;
    ASSERT_TRUE(registry.Register("FindingInvoke", {}, [&] { return std::make_unique<FindingAnalysis>(&seen, &missingFound); },
                                  ChannelUse::FoundChannels));
    std::atomic<int> cancel{0};
    for (int run = 0; run < 2; ++run) {
        seen.clear();
        ASSERT_EQ(Run(&cancel), kCaseProcessDone) << run;
        EXPECT_EQ(seen.size(), 20000 * 10 * 2) << run;
        EXPECT_EQ(seen, ReadAll(folder + "/flt/Flow.flt")) << run;
        EXPECT_FALSE(missingFound);
    }
}

// The raw files are written beside the filter and the analyses: one that
// cannot be written fails the processing, and nothing is left that a later
// run would trust.
TEST_F(CaseProcessorTest, ARawFileThatCannotBeWrittenFailsTheProcessing) {
    ASSERT_TRUE(WriteRecording(false, 20000));
    QByteArray seen;
    bool missingFound = false;
    ASSERT_TRUE(registry.Register("FindingInvoke", {}, [&] { return std::make_unique<FindingAnalysis>(&seen, &missingFound); },
                                  ChannelUse::FoundChannels));
    platform::SetSaveFaultForTests(100000, ENOSPC);
    const CaseProcessOutcome outcome = CaseProcessor(folder, ProcessJob::Default(), options);
    platform::SetSaveFaultForTests(-1, 0);
    EXPECT_TRUE(outcome.Failed());
    EXPECT_EQ(outcome.step, CaseProcessStep::Split);
    EXPECT_FALSE(QFile::exists(folder + "/res/all.evt"));
    EXPECT_FALSE(QFile::exists(folder + "/raw/Flow.raw"));
    EXPECT_TRUE(QDir(folder + "/raw").entryList({"*.part"}, QDir::Files).isEmpty());
    // The next run does the whole job.
    std::atomic<int> cancel{0};
    ASSERT_EQ(Run(&cancel), kCaseProcessDone);
    EXPECT_EQ(QFileInfo(folder + "/raw/Flow.raw").size(), 20000 * 10 * 2);
}

namespace {

class Hook : public CaseAnalysis {
public:
    explicit Hook(std::function<int()> f) : m_f(std::move(f)) {}
    int Run(const AnalysisContext&) override { return m_f(); }

private:
    std::function<int()> m_f;
};

}  // namespace

// A dependant starts once its own dependencies end, not once every analysis
// that could run beside them has ended.
TEST(ParallelAnalyses, ADependantStartsWhenItsDependenciesEnd) {
    AnalysisRegistry registry;
    std::atomic<bool> dependantRan{false};
    std::atomic<bool> slowSawIt{false};
    registry.Register("Slow", {}, [&] {
        return std::make_unique<Hook>([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!dependantRan && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            slowSawIt = dependantRan.load();
            return 1;
        });
    });
    registry.Register("Quick", {}, [&] { return std::make_unique<Hook>([] { return 1; }); });
    registry.Register("AfterQuick", {"Quick"}, [&] {
        return std::make_unique<Hook>([&] {
            dependantRan = true;
            return 1;
        });
    });
    EventStore store;
    AnalysisContext context;
    context.store = &store;
    std::vector<AnalysisOutcome> outcomes;
    ASSERT_TRUE(RunCaseAnalysesParallel(registry, context, &outcomes));
    EXPECT_TRUE(slowSawIt);
    ASSERT_EQ(outcomes.size(), 3u);
    // Reported wave by wave, as the events join the store.
    EXPECT_EQ(outcomes[2].className, "AfterQuick");
}
