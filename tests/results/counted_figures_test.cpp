// What the report figures count: events inside the analysis segments only,
// each apnea once (its generic and its typed record), the time of every valid
// SpO2 sample below 90 %, each desaturation at its nadir, and heart-rate
// figures from artefact-free pulse samples.

#include <gtest/gtest.h>

#include "results/counted_events.h"
#include "results/report_data_builder.h"
#include "results/report_result_writer.h"
#include "results/report_run.h"
#include "results/result_cache_files.h"
#include "tests/results/report_case.h"

namespace {

constexpr int kSeconds = 4 * 3600;

// A ".wave" file: mean rate, breath count, then one rate per second.
QByteArray WaveFile(int seconds, int16_t perMinute) {
    QByteArray b(8 + 2 * seconds, '\0');
    auto put32 = [&](int at, int32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    put32(0, perMinute);
    put32(4, seconds * perMinute / 60);
    for (int s = 0; s < seconds; ++s) {
        b[8 + 2 * s] = static_cast<char>(perMinute & 0xFF);
        b[9 + 2 * s] = static_cast<char>(perMinute >> 8);
    }
    return b;
}

}  // namespace

class CountedFiguresTest : public ReportCaseTest {
protected:
    void SetUp() override {
        ReportCaseTest::SetUp();
        m_lengthSec = kSeconds;
        m_record.m_tRecordEnd = m_record.m_tRecordStart.addSecs(kSeconds);
        m_spo2 = Constant(kSeconds, 96);
        m_pulse = Constant(kSeconds, 60);
        m_pos = Constant(kSeconds, 2);
        WriteRes(QStringLiteral("Flow.wave"), WaveFile(kSeconds, 15));
    }
    void Map() {
        AddChannel(QStringLiteral("Pos"), 1, m_pos);
        AddChannel(QStringLiteral("Pulse"), 1, m_pulse);
        AddChannel(QStringLiteral("SpO2"), 1, m_spo2);
        MapChannels();
    }
    // An apnea as the analyses store it: the generic record and the typed one.
    void Apnea(int type, int beginMs, int endMs) {
        Event(m_codes.Apnea, beginMs, endMs);
        Event(type, beginMs, endMs);
    }
    // 40 obstructive apneas, 20 hypopneas and 30 desaturations, evenly over the night.
    void EvenNight() {
        for (int k = 0; k < 40; ++k) Apnea(m_codes.OSA, k * 360000 + 1000, k * 360000 + 21000);
        for (int k = 0; k < 20; ++k) Event(m_codes.Hypopnea, k * 720000 + 200000, k * 720000 + 220000);
        for (int k = 0; k < 30; ++k) Event(m_codes.Desaturation, k * 480000 + 100000, k * 480000 + 120000, 5);
    }
    struct Figures {
        double ahi, odi, apneaShare, hypopneaShare, rptAhi;
        int breathRate, apneas;
    };
    Figures Compute() {
        CReportResultWriter w(Inputs());
        EXPECT_TRUE(w.ComputeSpO2());
        EXPECT_TRUE(w.ComputeBreath());
        CReportDataBuilder b(Inputs());
        b.Compute(m_record);
        const BreathResult& r = w.Record().Breath;
        return {r.fAHI, w.Record().SpO2.fODI, r.fApneaPercent, r.fHypopneaPercent, b.Record().summary.respPerHour,
                r.nBreathRate, r.nApneaCount};
    }
    std::vector<int16_t> m_spo2, m_pulse, m_pos;
};

TEST_F(CountedFiguresTest, AnExcludedStretchOrALateLightsOffNeverRaisesTheIndices) {
    Map();
    EvenNight();
    const Figures whole = Compute();
    EXPECT_NEAR(whole.ahi, 15.0, 1e-4);  // 60 events in 4 h
    EXPECT_NEAR(whole.rptAhi, whole.ahi, 1e-4);
    EXPECT_EQ(whole.breathRate, 15);

    // An exception stretch over the first hour: its 10 apneas, 5 hypopneas
    // and 8 desaturations leave with its time.
    Event(m_codes.ExceptionSeg, 0, 3600000);
    const Figures excluded = Compute();
    EXPECT_EQ(excluded.apneas, 30);
    EXPECT_LE(excluded.ahi, whole.ahi + 1e-4);
    EXPECT_NEAR(excluded.ahi, 45 / 3.0, 1e-4);
    EXPECT_NEAR(excluded.rptAhi, excluded.ahi, 1e-4);
    EXPECT_LE(excluded.odi, whole.odi + 1e-4);
    EXPECT_EQ(excluded.breathRate, 15);

    // Lights off at 3 h 50 min: ten minutes of analysis time remain.
    Event(m_codes.SleepBegin, 13700000, 13800000);
    const Figures late = Compute();
    EXPECT_LE(late.ahi, whole.ahi + 1e-4);
    EXPECT_LE(late.rptAhi, whole.rptAhi + 1e-4);
    EXPECT_LE(late.odi, whole.odi + 1e-4);
    EXPECT_GE(late.apneaShare, 0.0);
    EXPECT_LE(late.apneaShare + late.hypopneaShare, 100.0);
    EXPECT_EQ(late.breathRate, 15);
}

TEST_F(CountedFiguresTest, EachApneaCountsOnceAndDeletingEitherRecordDropsIt) {
    const struct {
        const char* what;
        bool generic, typed;
        int flag;
        bool otherTyped;  // the night holds other typed apneas
        int expected;
    } cases[] = {
        {"both records", true, true, 1, false, 1},
        {"typed record deleted", true, false, 1, true, 0},
        {"generic record deleted", false, true, 1, true, 0},
        {"a night its analysis could not type", true, false, 1, false, 1},
        {"the reviewer's generic apnea", true, false, 0, true, 1},
        {"the reviewer's typed apnea", false, true, 0, true, 1},
    };
    for (const auto& c : cases) {
        m_store.Clear(0);
        const int begin = 600000;
        if (c.generic) Event(m_codes.Apnea, begin, begin + 20000, 0, c.flag);
        if (c.typed) Event(m_codes.CSA, begin, begin + 20000, 0, c.flag);
        if (c.otherTyped) Apnea(m_codes.OSA, 2000000, 2020000);
        const CountedApneas a = CountApneas(m_store, m_codes, nullptr);
        EXPECT_EQ(a.Count() - (c.otherTyped ? 1 : 0), c.expected) << c.what;
        EXPECT_EQ(a.Count(CountedApneas::Central), c.typed && c.expected ? 1 : 0) << c.what;
    }
}

TEST_F(CountedFiguresTest, DeletingTypedApneasReachesEveryResultAndTotalsAreSums) {
    Map();
    EvenNight();
    for (int k = 0; k < 6; ++k) Apnea(m_codes.CSA, k * 1800000 + 300000, k * 1800000 + 315000);
    const Figures before = Compute();
    EXPECT_EQ(before.apneas, 46);
    // Deleting five obstructive records in review leaves their generic copies.
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(m_store.DeleteEvent(m_codes.OSA, 0));
    }
    const Figures after = Compute();
    EXPECT_EQ(after.apneas, 41);
    EXPECT_NEAR(before.ahi - after.ahi, 5 / 4.0, 1e-4);
    EXPECT_NEAR(before.rptAhi - after.rptAhi, 5 / 4.0, 1e-4);

    CReportResultWriter w(Inputs());
    w.ComputeSpO2();
    w.ComputeBreath();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    EXPECT_EQ(b.Record().breath.rec[0].count, 41);
    EXPECT_EQ(b.Record().breath.rec[1].count, 35);
    const QelBreathResult q = MakeQelBreathResult(Inputs(), w, b);
    EXPECT_EQ(q.n[5], 41);  // "Apneas"
    // Each row's Total is the sum of its cells; the Total row sums the rows.
    const int rows[] = {0, 1, 4, 5};  // supine, lateral, prone, other: every position once
    int totalOfRows = 0;
    for (int row = 0; row < 6; ++row) {
        const int cells = q.n[40 + row] + q.n[15 + 3 * row] + q.n[16 + 3 * row] + q.n[17 + 3 * row];
        EXPECT_EQ(q.n[48 + row], cells) << row;
    }
    for (int row : rows) totalOfRows += q.n[48 + row];
    EXPECT_EQ(q.n[46], q.n[33] + q.n[12] + q.n[13] + q.n[14]);
    EXPECT_EQ(q.n[46], totalOfRows);
    EXPECT_EQ(q.n[46], 41 + 20);
}

TEST_F(CountedFiguresTest, TimeBelow90IsEverySampleBelow90AndDesaturationsCountAtTheirNadir) {
    // 238 s below 90 % outside any desaturation, and one desaturation whose
    // nadir of 85 lies on its last second.
    for (int s = 1000; s < 1238; ++s) m_spo2[static_cast<size_t>(s)] = 88;
    for (int s = 5000; s <= 5010; ++s) m_spo2[static_cast<size_t>(s)] = static_cast<int16_t>(95 - (s - 5000));
    m_spo2[30] = 0;  // a dropout code: no valid sample
    Map();
    Event(m_codes.Desaturation, 5000000, 5010400, 11);
    CReportResultWriter w(Inputs());
    ASSERT_TRUE(w.ComputeSpO2());
    const SpO2Result& r = w.Record().SpO2;
    EXPECT_EQ(r.nMsBelow90, (238 + 5) * 1000);  // 89..85 inside the event too
    EXPECT_EQ(r.nDesatBelow90, 1);
    EXPECT_EQ(r.nMeanDesatNadir, 85);
    int64_t histogram = 0;
    for (int v = 0; v < 90; ++v) histogram += r.anHistogram[static_cast<size_t>(v)];
    EXPECT_EQ(histogram * 1000, r.nMsBelow90);
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    EXPECT_EQ(b.Record().desat.level[0].count, 1);  // below 90 at its nadir
    EXPECT_EQ(b.Record().desat.level[1].count, 0);  // 85 is not below 85
}

TEST_F(CountedFiguresTest, HeartRateFiguresSkipArtefactsAndImpossibleRates) {
    for (int s = 2000; s < 2010; ++s) m_pulse[static_cast<size_t>(s)] = 185;  // inside a movement artefact
    m_pulse[3000] = 255;                                                         // a dropout code
    m_pulse[4000] = 74;
    m_pulse[6000] = 48;
    Map();
    Event(m_codes.ArtefactFlow, 1999000, 2011000);
    CReportResultWriter w(Inputs());
    w.ComputePulse();
    EXPECT_EQ(w.Record().Pulse.nMaxPulse, 74);
    EXPECT_EQ(w.Record().Pulse.nMinPulse, 48);
    EXPECT_EQ(w.Record().Pulse.nAvgPulse, 60);
    EXPECT_EQ(w.Record().Pulse.strMaxPulseTime, QStringLiteral("23:36:40"));
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    EXPECT_DOUBLE_EQ(b.Record().pulse.rec[0].highest, 74.0);
    EXPECT_DOUBLE_EQ(b.Record().pulse.rec[0].lowest, 48.0);
}
