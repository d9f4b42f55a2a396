#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/signal_breathing.h"
#include "analysis/signal_dsp.h"
#include "analysis/signal_flow.h"
#include "analysis/signal_heart.h"
#include "analysis/signal_scratch.h"
#include "analysis/signal_sleep.h"
#include "analysis/signal_spo2.h"
#include "tools/fixtures/fixtures.h"

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool SameBits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

TEST(SignalScratch, LargeTracksAreMappedInTheFolderAndLeaveNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const size_t big = vsig::ScratchBlock::kMappedFrom / sizeof(float) + 1;
    {
        const vsig::ScratchFolder scratch(Local(dir.path()));
        const vsig::Track<float> within(big);
        EXPECT_FALSE(within.mapped());  // the heap holds less than its budget
    }
    {
        // No scratch folder: the heap, whatever it holds.
        const vsig::Track<uint8_t> budget(vsig::ScratchBlock::kHeapBudget);
        const vsig::Track<float> heap(big, 2.5f);
        EXPECT_FALSE(budget.mapped());
        EXPECT_FALSE(heap.mapped());
        const vsig::ScratchFolder scratch(Local(dir.path()));
        vsig::Track<float> mapped(big);
        vsig::Track<float> small(16, 1.0f);
        EXPECT_TRUE(mapped.mapped());
        EXPECT_FALSE(small.mapped());
        for (float v : mapped) EXPECT_EQ(v, 0.0f);
        for (size_t i = 0; i < big; ++i) mapped[i] = static_cast<float>(i);
        const vsig::Track<float> copy = mapped;
        EXPECT_TRUE(copy.mapped());
        EXPECT_TRUE(SameBits(copy.data(), mapped.data(), big));
        vsig::Track<uint8_t> filled(vsig::ScratchBlock::kMappedFrom, 1);
        EXPECT_EQ(filled[filled.size() - 1], 1);
        // The files have no name.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    EXPECT_TRUE(vsig::ScratchFolder::Current().empty());
    {
        // A folder that cannot take files: the heap, the same values.
        const vsig::Track<uint8_t> budget(vsig::ScratchBlock::kHeapBudget);
        const vsig::ScratchFolder scratch(Local(dir.path() + "/missing"));
        vsig::Track<float> t(big, 3.0f);
        EXPECT_FALSE(t.mapped());
        EXPECT_EQ(t[big - 1], 3.0f);
    }
}

TEST(SignalScratch, LanesGiveEachSignalAsAlone) {
    std::mt19937 gen(7);
    std::normal_distribution<float> noise(0.0f, 300.0f);
    const size_t n = 5000;
    for (double rate : {200.0, 50.0}) {
        std::vector<std::vector<float>> alone(vsig::kLanes, std::vector<float>(n));
        std::vector<float> lanes(n * vsig::kLanes);
        for (size_t l = 0; l < vsig::kLanes; ++l)
            for (size_t i = 0; i < n; ++i) lanes[i * vsig::kLanes + l] = alone[l][i] = 1000.0f * l + noise(gen);
        vsig::BandPassZeroPhaseLanes(lanes.data(), n, rate, 5.0, 20.0);
        for (size_t l = 0; l < vsig::kLanes; ++l) {
            vsig::BandPassZeroPhase(alone[l], rate, 5.0, 20.0);
            std::vector<float> lane(n);
            for (size_t i = 0; i < n; ++i) lane[i] = lanes[i * vsig::kLanes + l];
            EXPECT_TRUE(SameBits(alone[l].data(), lane.data(), n)) << rate << " Hz, lane " << l;
        }
    }
}

// The analyses give the same results with their arrays mapped as on the heap.
TEST(SignalScratch, AnalysesAreTheSameWithMappedArrays) {
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL320");
    plan.hours = 1.0;
    plan.seed = 5;
    plan.noise = true;
    const fixtures::Night night = fixtures::Generate(plan);
    const fixtures::Channel* flow = night.Find(fixtures::SignalKind::Flow);
    const fixtures::Channel* spo2 = night.Find(fixtures::SignalKind::SpO2);
    const fixtures::Channel* snore = night.Find(fixtures::SignalKind::Snore);
    ASSERT_TRUE(flow && spo2 && snore);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Result {
        vsig::BreathingTrace trace;
        std::vector<vsig::Span> absent;
        std::vector<vsig::RespiratoryEvent> events;
        std::vector<vsig::DesatEvent> desats;
        std::vector<vsig::Span> snores;
    };
    auto run = [&](bool mapped) {
        // A full heap budget, so the arrays are mapped.
        const vsig::Track<uint8_t> budget(mapped ? vsig::ScratchBlock::kHeapBudget : 0);
        const vsig::ScratchFolder scratch(mapped ? Local(dir.path()) : std::string());
        Result r;
        r.trace = vsig::TraceBreathing(flow->digital.data(), flow->digital.size(), flow->plan.rate);
        EXPECT_EQ(r.trace.x.mapped(), mapped);
        const vsig::FlowSettings fs;
        r.absent = vsig::AbsentEffortSpans(r.trace, fs);
        r.events = vsig::AnalyseFlow(r.trace, fs, nullptr, {}).events;
        r.desats = vsig::AnalyseSpO2(spo2->digital.data(), spo2->digital.size(), spo2->plan.rate, {}).desaturations;
        r.snores = vsig::DetectSnores(snore->digital.data(), snore->digital.size(), snore->plan.rate, {});
        return r;
    };
    const Result heap = run(false), mapped = run(true);
    ASSERT_EQ(heap.trace.x.size(), mapped.trace.x.size());
    const size_t n = heap.trace.x.size();
    EXPECT_TRUE(SameBits(heap.trace.x.data(), mapped.trace.x.data(), n));
    EXPECT_TRUE(SameBits(heap.trace.env.data(), mapped.trace.env.data(), n));
    EXPECT_TRUE(SameBits(heap.trace.base.data(), mapped.trace.base.data(), n));
    EXPECT_EQ(std::memcmp(heap.trace.usable.data(), mapped.trace.usable.data(), n), 0);
    EXPECT_EQ(heap.trace.breaths, mapped.trace.breaths);
    auto spans = [](const std::vector<vsig::Span>& s) {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const vsig::Span& x : s) out.push_back({x.begin, x.end});
        return out;
    };
    EXPECT_EQ(spans(heap.absent), spans(mapped.absent));
    ASSERT_EQ(heap.events.size(), mapped.events.size());
    for (size_t i = 0; i < heap.events.size(); ++i) {
        EXPECT_EQ(heap.events[i].beginMs, mapped.events[i].beginMs);
        EXPECT_EQ(heap.events[i].endMs, mapped.events[i].endMs);
    }
    ASSERT_EQ(heap.desats.size(), mapped.desats.size());
    for (size_t i = 0; i < heap.desats.size(); ++i) {
        EXPECT_EQ(heap.desats[i].beginMs, mapped.desats[i].beginMs);
        EXPECT_EQ(heap.desats[i].drop, mapped.desats[i].drop);
    }
    EXPECT_EQ(spans(heap.snores), spans(mapped.snores));
    EXPECT_FALSE(heap.events.empty());
    EXPECT_FALSE(heap.snores.empty());
}

}  // namespace
