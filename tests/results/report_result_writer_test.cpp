#include <gtest/gtest.h>

#include "results/report_result_writer.h"
#include "results/result_cache_files.h"
#include "tests/results/report_case.h"

TEST(SeverityClass, AhiRisesOnlyAboveAThresholdAndSpO2OnlyBelowOne) {
    const struct {
        float ahi;
        int expected;
    } ahi[] = {{0.0f, 0}, {5.0f, 0}, {5.01f, 1}, {15.0f, 1}, {15.5f, 2}, {30.0f, 2}, {30.1f, 3}, {120.0f, 3}};
    for (const auto& c : ahi) EXPECT_EQ(AhiClass(c.ahi, 5, 15, 30), c.expected) << c.ahi;
    const struct {
        int lowest;
        int expected;
    } spo2[] = {{95, 0}, {90, 0}, {89, 1}, {85, 1}, {84, 2}, {80, 2}, {79, 3}, {0, 3}};
    for (const auto& c : spo2) EXPECT_EQ(SpO2Class(c.lowest, 90, 85, 80), c.expected) << c.lowest;
}

TEST(ReportLengthText, HoursAndMinutesOrMinutesAndSeconds) {
    vtest::TempDir unused;
    const QByteArray old = qgetenv("VANTORIX_HOME");
    qputenv("VANTORIX_HOME", vtest::SourceHome().toUtf8());
    g_strLanguage = QStringLiteral("English");
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{3659, "1h0m"}, {3600, "1h0m"}, {59, "0m59s"}, {0, "0m0s"}, {90061, "25h1m"}, {-5, "0m0s"}};
    for (const auto& c : cases) EXPECT_EQ(ReportLengthText(c.seconds), QLatin1String(c.text)) << c.seconds;
    g_strLanguage = QStringLiteral("Chinese");
    EXPECT_EQ(ReportLengthText(3659), QStringLiteral("1小时0分"));
    g_strLanguage = QStringLiteral("English");
    if (old.isEmpty()) qunsetenv("VANTORIX_HOME"); else qputenv("VANTORIX_HOME", old);
}

class ReportResultWriterTest : public ReportCaseTest {
protected:
    void SetUp() override {
        ReportCaseTest::SetUp();
        // One hour of SpO2 at one sample a second, 96 % throughout.
        m_spo2 = Constant(3600, 96);
    }
    void WriteSpO2() { AddChannel(QStringLiteral("SpO2"), 1, m_spo2); }
    void WriteFlowWave(int32_t perMinute, int32_t count) {
        QByteArray b(8, '\0');
        PutInt32(b.data(), 0, perMinute);
        PutInt32(b.data(), 4, count);
        WriteRes(QStringLiteral("Flow.wave"), b);
    }
    std::vector<int16_t> m_spo2;
};

TEST_F(ReportResultWriterTest, SpO2ResultsFromDesaturationsAndValidSamples) {
    // A desaturation 100..130 s dropping to 85, one at 2000 s whose begin sample is above MaxSpO2.
    for (int i = 100; i < 130; ++i) m_spo2[static_cast<size_t>(i)] = 85;
    m_spo2[2000] = 101;  // begin sample of the second
    m_spo2[3000] = 100;  // counts in bin 100
    m_spo2[3001] = 49;   // below MinSpO2: not valid
    WriteSpO2();
    Event(m_codes.Desaturation, 101000, 120000, 11);
    Event(m_codes.Desaturation, 2000000, 2010000, 4);
    CReportResultWriter w(Inputs());
    ASSERT_TRUE(w.ComputeSpO2());
    const SpO2Result& r = w.Record().SpO2;
    EXPECT_EQ(r.nDesatCount, 2);
    EXPECT_FLOAT_EQ(r.fODI, 2.0f);       // two events in one hour
    EXPECT_EQ(r.nDesatTotalMs, 19000);   // the second is not counted
    EXPECT_EQ(r.nMaxDesatMs, 19000);
    EXPECT_EQ(r.nMaxDesatParam, 11);
    EXPECT_EQ(r.strMaxDesatTime, QStringLiteral("22:31:41"));
    EXPECT_EQ(r.nDesatBelow90, 1);       // its nadir is 85
    EXPECT_EQ(r.nDesatBelow80, 0);
    EXPECT_EQ(r.nLowestSpO2, 85);
    EXPECT_EQ(r.strLowestSpO2Time, QStringLiteral("22:31:40"));
    EXPECT_EQ(r.nSpO2Class, 1);          // 85 is not below the moderate 85
    EXPECT_EQ(r.anHistogram[100], 1);
    EXPECT_EQ(r.anHistogram[85], 30);
    EXPECT_EQ(r.anHistogram[49], 0);
    EXPECT_EQ(r.nMeanSpO2, 95);          // integer mean of the valid samples
    EXPECT_EQ(r.nMsBelow90, 30000);      // every valid sample below 90, inside an event or not: 100..129
    EXPECT_EQ(r.nMeanDesatNadir, 43);    // 85 / 2 events, rounded
}

TEST_F(ReportResultWriterTest, NoValidSpO2GivesZerosNotInfinities) {
    m_spo2 = Constant(3600, 20);
    WriteSpO2();
    CReportResultWriter w(Inputs());
    ASSERT_TRUE(w.ComputeSpO2());
    const SpO2Result& r = w.Record().SpO2;
    EXPECT_EQ(r.nLowestSpO2, 0);
    EXPECT_EQ(r.nSpO2Class, 0);
    EXPECT_EQ(r.nMeanSpO2, 0);
    EXPECT_EQ(r.nBaselineSpO2, 0);
    for (int32_t bin : r.anHistogram) EXPECT_EQ(bin, 0);
    EXPECT_EQ(r.fODI, 0.0f);
}

TEST_F(ReportResultWriterTest, BreathResultsCountTheSegmentsAndTheirEventsOnly) {
    m_spo2[61] = 88;  // inside the first apnea, not the longest
    m_spo2[362] = 87;
    WriteSpO2();
    WriteFlowWave(15, 900);
    // 6 apneas and 3 hypopneas in an hour, 30 minutes of it excluded (and one
    // apnea with it), and airflow artefacts, which leave the analysis time as
    // it is: every index of every output divides by the segments' time.
    for (int i = 0; i < 6; ++i) Event(m_codes.Apnea, 60000 * (i + 1), 60000 * (i + 1) + 10000 + i * 1000, 0);
    for (int i = 0; i < 3; ++i) Event(m_codes.Hypopnea, 600000 + 60000 * i, 615000 + 60000 * i, 0);
    Event(m_codes.Apnea, 2400000, 2420000, 0);
    Event(m_codes.ExceptionSeg, 1800000, 3600000);
    Event(m_codes.ArtefactFlow, 1200000, 1500000);
    Event(m_codes.ArtefactFlow, 1440000, 1560000);
    Event(m_codes.ArtefactFlow, 2000000, 2100000);
    CReportResultWriter w(Inputs());
    ASSERT_TRUE(w.ComputeBreath());
    const BreathResult& r = w.Record().Breath;
    // Valid: 30 min = 0.5 h.
    EXPECT_EQ(r.nApneaCount, 6);
    EXPECT_FLOAT_EQ(r.fApneaIndex, 12.0f);
    EXPECT_FLOAT_EQ(r.fHypopneaIndex, 6.0f);
    EXPECT_FLOAT_EQ(r.fAHI, 18.0f);
    EXPECT_EQ(r.nAHIClass, 2);
    EXPECT_EQ(r.nBreathCount, 450);  // a wave file without per-second rates: its share of the time
    EXPECT_EQ(r.nBreathRate, 19);    // per minute of readable airflow: 450 in 24 minutes
    EXPECT_EQ(r.nMaxApneaMs, 15000);
    EXPECT_EQ(r.strMaxApneaTime, QStringLiteral("22:36:00"));
    EXPECT_EQ(r.nMaxApneaMinSpO2, 87);
    EXPECT_EQ(r.nApneaTotalMs, 75000);
    EXPECT_NEAR(r.fApneaPercent, 75000.0 / 1800000.0 * 100.0, 1e-4);
    EXPECT_EQ(r.nHypopneaTotalMs, 45000);
}

TEST_F(ReportResultWriterTest, NoValidTimeGivesZeroIndicesAndAMissingFileAMessage) {
    WriteSpO2();
    WriteFlowWave(15, 900);
    Event(m_codes.Apnea, 1000, 12000);
    Event(m_codes.ExceptionSeg, 0, 3600000);  // nothing left to analyse
    {
        CReportResultWriter w(Inputs());
        ASSERT_TRUE(w.ComputeBreath());
        EXPECT_EQ(w.Record().Breath.fAHI, 0.0f);
        EXPECT_EQ(w.Record().Breath.nBreathRate, 0);
        EXPECT_EQ(w.Record().Breath.fApneaPercent, 0.0f);
        ASSERT_TRUE(w.ComputeSpO2());
        EXPECT_EQ(w.Record().SpO2.fODI, 0.0f);
    }
    QFile::remove(m_dir.file("res/Flow.wave"));
    CReportResultWriter w(Inputs());
    w.WriteBreathResult();
    EXPECT_FALSE(QFile::exists(m_dir.file("res/Flow.res")));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("Flow file Read fail!"))) << m_messages[0].toStdString();
}

TEST_F(ReportResultWriterTest, DesaturationInTheFirstSecondIsClampedNotReadBeforeTheFile) {
    m_spo2[0] = 90;
    WriteSpO2();
    Event(m_codes.Desaturation, 200, 900, 6);  // both index rules give -1
    CReportResultWriter w(Inputs());
    ASSERT_TRUE(w.ComputeSpO2());
    EXPECT_EQ(w.Record().SpO2.nDesatTotalMs, 700);
    EXPECT_EQ(w.Record().SpO2.nDesatSampleSumPerEvent, 90);
}

TEST_F(ReportResultWriterTest, WritesTheFiveFilesThatReadBack) {
    WriteSpO2();
    WriteFlowWave(15, 900);
    AddChannel(QStringLiteral("Pulse"), 1, Constant(3600, 60));
    WriteRes(QStringLiteral("Pulse.avg"), QByteArray("\x3f\0\0\0", 4));
    Event(m_codes.MaxPulse, 5000, 5000, 91);
    Event(m_codes.MaxPulse, 9000, 9000, 99);
    Event(m_codes.MinPulse, 7000, 7000, 48);
    Event(m_codes.SleepBegin, 0, 60000);
    Event(m_codes.SleepEnd, 3540000, 3600000);
    m_record.m_strName = QStringLiteral("王五");
    m_record.m_nSex = 1;
    m_settings.m_HospitalInfo.Department = QStringLiteral("Sleep lab");

    CReportResultWriter w(Inputs());
    w.WritePatientInfo(m_record);
    w.WriteDurationResult();
    w.WriteSpO2Result();
    w.WriteBreathResult();
    w.WritePulseResult();
    w.WritePlethResult();
    EXPECT_EQ(w.Written().size(), 6);

    PatientInfoResult p;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/patientInf.res"), &p, StreamInPatientInfo));
    EXPECT_EQ(p.strName, QStringLiteral("王五"));
    EXPECT_EQ(p.strSex, QStringLiteral("Male"));
    EXPECT_EQ(p.strDepartment, QStringLiteral("Sleep lab"));
    DurationResult d;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/DurationTime.res"), &d, StreamInDuration));
    EXPECT_EQ(d.strRecordStart, QStringLiteral("2026/12/05 22:30:00"));
    EXPECT_EQ(d.strRecordLength, QStringLiteral("1h0m"));
    EXPECT_EQ(d.strSleepStart, QStringLiteral("2026/12/05 22:31:00"));
    EXPECT_EQ(d.strSleepEnd, QStringLiteral("2026/12/05 23:29:00"));
    EXPECT_EQ(d.strSleepLength, QStringLiteral("58m0s"));
    EXPECT_EQ(d.strReportDate, QStringLiteral("2026/12/05"));
    PulseResult pr;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/Pulse.res"), &pr, StreamInPulseResult));
    // The pulse samples of the segments, not the analysis' events.
    EXPECT_EQ(pr.nMaxPulse, 60);
    EXPECT_EQ(pr.strMaxPulseTime, QStringLiteral("22:31:00"));
    EXPECT_EQ(pr.nMinPulse, 60);
    EXPECT_EQ(pr.nAvgPulse, 60);
    SpO2Result s;
    ASSERT_TRUE(ReadResultRecord(ResultFilePath(Folder(), "spo2.res"), &s, StreamInSpO2Result));
    EXPECT_EQ(s.nLowestSpO2, 96);
    ReportExtraValues x;
    x.dSDNN = -1;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/Pleth.res"), &x, StreamInPlethResult));
    EXPECT_EQ(x.dSDNN, 0.0);  // a constant pulse has no variability

    // Without pulse samples: the first MaxPulse and MinPulse events and Pulse.avg.
    ASSERT_TRUE(QFile::remove(m_dir.file("flt/Pulse.flt")));
    CReportResultWriter events(Inputs());
    events.ComputePulse();
    EXPECT_EQ(events.Record().Pulse.nMaxPulse, 91);
    EXPECT_EQ(events.Record().Pulse.strMaxPulseTime, QStringLiteral("22:30:05"));
    EXPECT_EQ(events.Record().Pulse.nMinPulse, 48);
    EXPECT_EQ(events.Record().Pulse.nAvgPulse, 63);
}
