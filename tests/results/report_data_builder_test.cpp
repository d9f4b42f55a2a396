#include <gtest/gtest.h>

#include "results/report_data_builder.h"
#include "tests/results/report_case.h"

namespace {

constexpr int kSeconds = 3600;

}  // namespace

class ReportDataBuilderTest : public ReportCaseTest {
protected:
    void SetUp() override {
        ReportCaseTest::SetUp();
        m_spo2 = Constant(kSeconds, 96);
        m_pulse = Constant(kSeconds, 60);
        m_pos = Constant(kSeconds, 2);
        WriteRes(QStringLiteral("Flow.wave"), QByteArray("\x0f\0\0\0\0\0\0\0", 8));
    }
    // Channels at one sample a second.
    void Map() {
        AddChannel(QStringLiteral("Pos"), 1, m_pos);
        AddChannel(QStringLiteral("Pulse"), 1, m_pulse);
        AddChannel(QStringLiteral("SpO2"), 1, m_spo2);
        MapChannels();
    }
    std::vector<int16_t> m_spo2, m_pulse, m_pos;
};

TEST_F(ReportDataBuilderTest, SpO2BandsAndTimeBelowAtTheirEdges) {
    const struct {
        int value;
        int band;  // 0 98-100 ... 6 50-59, 7 below 50
    } cases[] = {{100, 0}, {98, 0}, {97, 1}, {95, 1}, {94, 2}, {90, 2}, {89, 3}, {80, 3},
                 {79, 4},  {70, 4}, {69, 5}, {60, 5}, {59, 6}, {50, 6}, {49, 7}, {0, 7}};
    m_settings.m_SpO2Params.MinSpO2 = 0;
    // Ten minutes of each value, position code 1.
    m_spo2.assign(std::size(cases) * 600, 0);
    m_pos.assign(m_spo2.size(), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t k = 0; k < 600; ++k) m_spo2[i * 600 + k] = static_cast<int16_t>(cases[i].value);
    m_lengthSec = static_cast<int32_t>(m_spo2.size());
    m_pulse.assign(m_spo2.size(), 60);
    Map();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const SpO2StatBlock& s = b.Record().spo2;
    std::array<double, 8> expected{};
    for (const auto& c : cases) expected[static_cast<size_t>(c.band)] += 10.0;
    for (size_t band = 0; band < 8; ++band) {
        EXPECT_DOUBLE_EQ(s.bands[band].pos1, expected[band]) << band;
        EXPECT_DOUBLE_EQ(s.bands[band].other, 0.0) << band;
    }
    EXPECT_DOUBLE_EQ(s.bands[7].pos1Cum, 20.0);
    EXPECT_DOUBLE_EQ(s.bands[0].pos1Cum, 160.0);  // every band below it
    // Below 90: 89 .. 0 (ten values); 90 itself is not below.
    EXPECT_DOUBLE_EQ(s.minutesBelow90, 100.0);
    EXPECT_DOUBLE_EQ(s.shareBelow90, 62.5);
    EXPECT_DOUBLE_EQ(s.minutesBelow70, 60.0);
    EXPECT_DOUBLE_EQ(s.lowest, 0.0);
}

TEST_F(ReportDataBuilderTest, NoValidSpO2AndNoValidPulseGiveZeros) {
    m_spo2 = Constant(kSeconds, 20);
    m_pulse = Constant(kSeconds, 4096);
    m_pulse[7] = static_cast<int16_t>(0x8000 | 60);
    Map();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const ReportDataRecord& r = b.Record();
    EXPECT_EQ(r.spo2.mean, 0.0);
    EXPECT_EQ(r.spo2.lowest, 255.0);
    EXPECT_EQ(r.spo2.minutesBelow90, 0.0);
    EXPECT_EQ(r.spo2.shareBelow90, 0.0);
    for (const SpO2BandRecord& band : r.spo2.bands) EXPECT_EQ(band.pos1 + band.other + band.pos6, 0.0);
    for (const PulseStatRecord& p : r.pulse.rec) {
        EXPECT_EQ(p.mean, 0.0);
        EXPECT_EQ(p.deviation, 0.0);
        EXPECT_EQ(p.lowest, 0.0);
        EXPECT_EQ(p.highest, 0.0);
    }
}

TEST_F(ReportDataBuilderTest, PulseByPositionAndItsDeviation) {
    for (int i = 0; i < kSeconds; ++i) {
        m_pos[static_cast<size_t>(i)] = i < 1800 ? 1 : 3;
        m_pulse[static_cast<size_t>(i)] = static_cast<int16_t>(i < 1800 ? (i % 2 ? 62 : 58) : 70);
    }
    Map();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const PulseStatBlock& p = b.Record().pulse;
    EXPECT_DOUBLE_EQ(p.rec[0].mean, 65.0);
    EXPECT_DOUBLE_EQ(p.rec[0].lowest, 58.0);
    EXPECT_DOUBLE_EQ(p.rec[0].highest, 70.0);
    EXPECT_DOUBLE_EQ(p.rec[1].mean, 60.0);
    EXPECT_DOUBLE_EQ(p.rec[1].deviation, 2.0);
    EXPECT_DOUBLE_EQ(p.rec[2].mean, 70.0);
    EXPECT_DOUBLE_EQ(p.rec[2].deviation, 0.0);  // never the root of a negative
}

TEST_F(ReportDataBuilderTest, DesaturationDepthBucketsAndNestedLevels) {
    const struct {
        int param;
        int endValue;
    } events[] = {{4, 95}, {5, 89}, {9, 84}, {10, 79}, {19, 69}, {20, 59}, {35, 50}};
    int t = 100;
    for (const auto& e : events) {
        m_spo2[static_cast<size_t>(t + 20)] = static_cast<int16_t>(e.endValue);
        Event(m_codes.Desaturation, t * 1000, (t + 20) * 1000, e.param);
        t += 100;
    }
    Map();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const DesatStatBlock& d = b.Record().desat;
    const int counts[5] = {7, 1, 2, 2, 2};
    const int cumulative[5] = {7, 7, 6, 4, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.depth[static_cast<size_t>(i)].count, counts[i]) << i;
        EXPECT_EQ(d.depth[static_cast<size_t>(i)].cumulative, cumulative[i]) << i;
        EXPECT_DOUBLE_EQ(d.depth[static_cast<size_t>(i)].perHour, counts[i]) << i;  // one hour
        EXPECT_DOUBLE_EQ(d.depth[static_cast<size_t>(i)].cumulativePerHour, cumulative[i]) << i;
    }
    const int levels[5] = {6, 5, 4, 3, 2};  // below 90, 85, 80, 70, 60
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.level[static_cast<size_t>(i)].count, levels[i]) << i;
    EXPECT_EQ(b.Record().summary.desatEvents, 7);
    EXPECT_DOUBLE_EQ(b.Record().summary.desatPerHour, 7.0);
}

TEST_F(ReportDataBuilderTest, EventPositionTieGoesToTheLowerCode) {
    for (int i = 0; i < 10; ++i) m_pos[static_cast<size_t>(100 + i)] = static_cast<int16_t>(i < 5 ? 4 : 1);
    for (int i = 0; i < 10; ++i) m_pos[static_cast<size_t>(200 + i)] = static_cast<int16_t>(i < 6 ? 4 : 1);
    for (int i = 0; i < 10; ++i) m_pos[static_cast<size_t>(300 + i)] = 9;  // no such code
    Map();
    CReportDataBuilder b(Inputs());
    EXPECT_EQ(b.PositionOfEvent(EventRecord{10, 1, 100000, 110000, 0}), 1);
    EXPECT_EQ(b.PositionOfEvent(EventRecord{10, 1, 200000, 210000, 0}), 4);
    EXPECT_EQ(b.PositionOfEvent(EventRecord{10, 1, 300000, 310000, 0}), 0);
    EXPECT_EQ(b.PositionOfEvent(EventRecord{10, 1, 5000000, 5010000, 0}), 0);  // past the end
    EXPECT_EQ(CReportDataBuilder::MostFrequentPosition({0, 3, 3, 0, 0, 0, 3}), 1);
    EXPECT_EQ(CReportDataBuilder::MostFrequentPosition({}), 0);
}

TEST_F(ReportDataBuilderTest, EventSpO2TableFollowsRelateSpO2) {
    const int params[] = {100, 91, 90, 81, 55, 1, 0, 101};
    for (int p : params) StoredApnea(m_codes.OSA, 1000, 12000, p);
    Event(m_codes.Hypopnea, 1000, 12000, 95);
    Event(m_codes.Hypopnea, 1000, 12000, 95, 0);  // the user's own: not counted
    Map();
    for (int relate : {0, 1}) {
        m_settings.m_FlowParams.RelateSpO2 = relate;
        CReportDataBuilder b(Inputs());
        b.Compute(m_record);
        const EventSpO2Block& t = b.Record().eventSpO2;
        if (relate == 0) {
            EXPECT_EQ(BlockBytes(t), QByteArray(EventSpO2Block::kSize, '\0'));
            continue;
        }
        EXPECT_EQ(t.filled, 1);
        const int osa[7] = {2, 2, 0, 0, 1, 1, 8};  // 0 and 101 only in the row of all
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(t.counts[static_cast<size_t>(r)][1], osa[r]) << r;
            EXPECT_EQ(t.counts[static_cast<size_t>(r)][0], osa[r]) << r;
        }
        EXPECT_EQ(t.counts[0][4], 1);
        EXPECT_EQ(t.counts[0][5], 3);
        EXPECT_EQ(t.counts[6][5], 9);
    }
}

TEST_F(ReportDataBuilderTest, BreathingPositionAndSummaryFromOneNight) {
    for (int i = 0; i < kSeconds; ++i) m_pos[static_cast<size_t>(i)] = static_cast<int16_t>(i < 900 ? 1 : i < 1800 ? 6 : 3);
    StoredApnea(m_codes.OSA, 100000, 120000);    // position 1
    StoredApnea(m_codes.OSA, 1000000, 1030000);  // position 6
    StoredApnea(m_codes.CSA, 2000000, 2010000);  // position 3
    Event(m_codes.Hypopnea, 2500000, 2515000);   // position 3
    Event(m_codes.SleepBegin, 0, 0);
    Event(m_codes.SleepEnd, 3600000, 3600000);
    Map();
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const ReportDataRecord& r = b.Record();
    EXPECT_EQ(r.breath.rec[0].count, 3);
    EXPECT_EQ(r.breath.rec[5].count, 4);
    EXPECT_DOUBLE_EQ(r.breath.rec[1].share, 50.0);
    EXPECT_DOUBLE_EQ(r.breath.rec[5].share, 0.0);
    EXPECT_DOUBLE_EQ(r.breath.rec[1].meanSec, 25.0);
    EXPECT_DOUBLE_EQ(r.breath.rec[0].longestSec, 30.0);
    EXPECT_DOUBLE_EQ(r.breath.rec[5].perHour, 4.0);
    EXPECT_EQ(r.breath.rec[0].inPos1, 1);
    EXPECT_EQ(r.breath.rec[0].inOther, 2);
    EXPECT_EQ(r.breath.rec[3].count, 0);
    EXPECT_DOUBLE_EQ(r.breath.rec[3].meanSec, 0.0);
    EXPECT_EQ(r.breath.breathingWord, 15);
    EXPECT_EQ(b.BreathByPosition()[5][3], 2);

    EXPECT_DOUBLE_EQ(r.pos.rec[0].minutes, 15.0);  // code 1
    EXPECT_DOUBLE_EQ(r.pos.rec[3].minutes, 30.0);  // code 3
    EXPECT_DOUBLE_EQ(r.pos.rec[4].minutes, 15.0);  // code 6
    EXPECT_DOUBLE_EQ(r.pos.rec[0].share, 25.0);
    EXPECT_DOUBLE_EQ(r.pos.rec[7].minutes, 60.0);
    EXPECT_DOUBLE_EQ(r.pos.rec[7].share, 100.0);
    EXPECT_DOUBLE_EQ(r.pos.rec[0].perHour, 4.0);   // one event in 15 minutes
    EXPECT_DOUBLE_EQ(r.pos.rec[3].perHour, 4.0);   // two in 30
    // The "All" row (the filled template prints it): every event over the
    // analysis time, as the AHI.
    EXPECT_DOUBLE_EQ(r.pos.rec[7].perHour, 4.0);
    EXPECT_EQ(b.PositionChanges(), 2);

    EXPECT_DOUBLE_EQ(r.summary.analysisMinutes, 60.0);
    EXPECT_EQ(r.summary.respEvents, 4);
    EXPECT_DOUBLE_EQ(r.summary.respPerHour, 4.0);
    EXPECT_EQ(r.summary.respEventsPos1, 1);
    EXPECT_DOUBLE_EQ(r.summary.respPerHourPos1, 4.0);
    EXPECT_EQ(r.summary.respEventsOther, 3);
    EXPECT_DOUBLE_EQ(r.summary.respPerHourOther, 4.0);
    EXPECT_DOUBLE_EQ(r.summary.sharePos1, 25.0);
    EXPECT_DOUBLE_EQ(r.summary.minutesPos6, 15.0);
    EXPECT_DOUBLE_EQ(r.summary.meanSpO2, 96.0);
    EXPECT_EQ(r.head.start[3], 22);
    EXPECT_EQ(r.head.end[3], 23);
    EXPECT_EQ(r.head.durationHours, 1);
}

TEST_F(ReportDataBuilderTest, NoAnalysisTimeAndNoChannelsGiveZerosNotInfinities) {
    StoredApnea(m_codes.OSA, 1000, 12000);
    Event(m_codes.Desaturation, 1000, 12000, 5);
    Event(m_codes.ExceptionSeg, 0, 3600000);
    // No channel files at all.
    CReportDataBuilder b(Inputs());
    b.Compute(m_record);
    const ReportDataRecord& r = b.Record();
    const double values[] = {r.summary.respPerHour, r.summary.desatPerHour, r.summary.sharePos1,
                             r.breath.rec[1].perHour, r.desat.depth[0].perHour, r.pos.rec[0].share, r.spo2.mean};
    for (double v : values) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0);
    }
    // The apnea lies in the excluded stretch: no part of the analysis.
    EXPECT_EQ(r.summary.respEvents, 0);
    EXPECT_EQ(r.spo2.lowest, 255.0);
}
