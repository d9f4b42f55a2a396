#include <gtest/gtest.h>

#include "results/report_info_tx41.h"
#include "results/result_cache_files.h"
#include "tests/results/report_case.h"

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

template <typename R>
QByteArray Bytes(const R& r, ResultOutStream& (*out)(ResultOutStream&, const R&)) {
    ResultOutStream s;
    out(s, r);
    return s.Data();
}

}  // namespace

TEST(ReportRecord, ConstructedRecordCarriesCaptionsZeroTimesAndTheClock) {
    int reads = 0;
    SetReportClock([&]() {
        ++reads;
        return QDateTime(QDate(2026, 12, 29), QTime(7, 8, 9));
    });
    const tPRINT_REPORT_INFO_TX41 r;
    SetReportClock({});
    EXPECT_EQ(reads, 2);  // the date, then the time
    EXPECT_EQ(r.PatientInfo.strCaption, QStringLiteral("病人信息"));
    EXPECT_EQ(r.Duration.strCaption, QStringLiteral("持续时间"));
    EXPECT_EQ(r.Duration.strReportDate, QStringLiteral("2026-12-29"));
    for (const QString& t : {r.Duration.strRecordStart, r.Duration.strRecordEnd, r.Duration.strSleepStart, r.Duration.strSleepEnd})
        EXPECT_EQ(t, QStringLiteral("07:08:09"));
    for (const QString& t : {r.Duration.strRecordLength, r.Duration.strSleepLength, r.Breath.strMaxApneaTime,
                             r.Breath.strMaxHypopneaTime, r.SpO2.strMaxDesatTime, r.SpO2.strLowestSpO2Time,
                             r.SpO2.strMaxParamTime, r.Pulse.strMaxPulseTime, r.Pulse.strMinPulseTime})
        EXPECT_EQ(t, QStringLiteral("00:00:00"));
    EXPECT_EQ(r.Breath.strCaption, QStringLiteral("呼吸分析结果"));
    EXPECT_EQ(r.SpO2.strCaption, QStringLiteral("SPO2分析结果"));
    EXPECT_EQ(r.Pulse.strCaption, QStringLiteral("脉率"));
    // GBK bytes through the process code page (GB18030 by default).
    EXPECT_EQ(r.Diagnosis.strCaption, QStringLiteral("诊断结果"));
    EXPECT_EQ(r.Breath.fAHI, 0.0f);
    EXPECT_EQ(r.Extra.dSDNN, 0.0);
}

TEST(ResultCodec, TextsAreCountedUtf16WithoutTerminator) {
    ResultOutStream out;
    out.Text(QString()).Text(QStringLiteral("AB")).Text(QStringLiteral("诊"));
    EXPECT_EQ(out.Data(), Hex("00000000" "0400000041004200" "02000000" "ca8b"));
    ResultInStream in(out.Data());
    QString a, b, c;
    ASSERT_TRUE(in.Text(a) && in.Text(b) && in.Text(c));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(b, QStringLiteral("AB"));
    EXPECT_EQ(c, QStringLiteral("诊"));
    EXPECT_EQ(in.Left(), 0);

    // The reports' reader form stops at the first NUL unit.
    ResultOutStream withNul;
    withNul.Text(QStringLiteral("AB") + QChar(0) + QStringLiteral("C"));
    ResultInStream nulIn(withNul.Data());
    QString cut;
    ASSERT_TRUE(nulIn.TextToNul(cut));
    EXPECT_EQ(cut, QStringLiteral("AB"));
}

TEST(ResultCodec, CountsBeyondTheBytesLeftFailWithoutReading) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"count larger than the file", Hex("10000000" "4100")},
        {"huge count", Hex("ffffffff" "41004200")},
        {"short count", Hex("0400")},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        ResultInStream in(c.bytes);
        QString t = QStringLiteral("kept");
        EXPECT_FALSE(in.Text(t)) << c.name;
        EXPECT_FALSE(in.Ok()) << c.name;
        EXPECT_EQ(t, QStringLiteral("kept")) << c.name;
        int32_t v = 7;
        EXPECT_FALSE(in.Int(v)) << c.name;  // a failed stream stays failed
    }
}

TEST(ResultCacheFiles, FreshSpO2RecordHasTheFixedRunsOfItsLayout) {
    SetReportClock([]() { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    const SpO2Result r;
    SetReportClock({});
    const QByteArray b = Bytes(r, StreamOutSpO2Result);
    const int caption = 4 + 2 * 8;  // "SPO2分析结果"
    ASSERT_EQ(b.size(), caption + 52 + 404 + 20 + 3 * (4 + 16));
    EXPECT_EQ(b.mid(caption, 476), QByteArray(476, '\0'));
    ResultOutStream zero;
    zero.Text(QStringLiteral("00:00:00"));
    EXPECT_EQ(b.mid(caption + 476, 20), zero.Data());
}

TEST(ResultCacheFiles, EveryTx41RecordRoundTripsAndAShortFileKeepsTheRecord) {
    tPRINT_REPORT_INFO_TX41 r;
    r.PatientInfo.strName = QStringLiteral("张三");
    r.PatientInfo.nAge = 61;
    r.PatientInfo.nWeight = 84;
    r.Duration.strSleepLength = QStringLiteral("7h59m");
    r.Breath.fAHI = 16.5f;
    r.Breath.nAHIClass = 2;
    r.Breath.nBreathRate = 15;
    r.SpO2.nLowestSpO2 = 87;
    r.SpO2.anHistogram[100] = 12345;
    r.SpO2.anHistogram[0] = -1;
    r.SpO2.strMaxParamTime = QStringLiteral("23:10:58");
    r.Pulse.nAvgPulse = 63;
    r.Extra.dSDANN = 1.25;

    vtest::TempDir dir;
    const QString path = dir.file("x.res");
    auto check = [&](auto record, auto streamOut, auto streamIn, auto equal) {
        using R = decltype(record);
        ASSERT_TRUE(WriteResultRecord<R>(path, record, streamOut));
        R back;
        ASSERT_TRUE(ReadResultRecord<R>(path, &back, streamIn));
        EXPECT_TRUE(equal(back, record));
        // Every cut of the file is refused and leaves the defaults.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        f.close();
        for (qsizetype cut : {qsizetype(0), qsizetype(3), whole.size() / 2, whole.size() - 1}) {
            ASSERT_TRUE(WriteWholeFile(path, whole.left(cut)));
            R kept;
            const R before = kept;
            EXPECT_FALSE(ReadResultRecord<R>(path, &kept, streamIn)) << cut;
            EXPECT_TRUE(equal(kept, before)) << cut;
        }
    };
    check(r.PatientInfo, StreamOutPatientInfo, StreamInPatientInfo, [](const PatientInfoResult& a, const PatientInfoResult& b) {
        return a.strName == b.strName && a.nAge == b.nAge && a.nWeight == b.nWeight && a.strCaption == b.strCaption;
    });
    check(r.Duration, StreamOutDuration, StreamInDuration,
          [](const DurationResult& a, const DurationResult& b) { return a.strSleepLength == b.strSleepLength; });
    check(r.Breath, StreamOutBreathResult, StreamInBreathResult, [](const BreathResult& a, const BreathResult& b) {
        return a.fAHI == b.fAHI && a.nAHIClass == b.nAHIClass && a.nBreathRate == b.nBreathRate;
    });
    check(r.SpO2, StreamOutSpO2Result, StreamInSpO2Result, [](const SpO2Result& a, const SpO2Result& b) {
        return a.nLowestSpO2 == b.nLowestSpO2 && a.anHistogram == b.anHistogram && a.strMaxParamTime == b.strMaxParamTime;
    });
    check(r.Pulse, StreamOutPulseResult, StreamInPulseResult,
          [](const PulseResult& a, const PulseResult& b) { return a.nAvgPulse == b.nAvgPulse; });
    check(r.Extra, StreamOutPlethResult, StreamInPlethResult,
          [](const ReportExtraValues& a, const ReportExtraValues& b) { return a.dSDANN == b.dSDANN; });

    ReportExtraValues none;
    EXPECT_FALSE(ReadResultRecord<ReportExtraValues>(dir.file("missing.res"), &none, StreamInPlethResult));
}

TEST(ResultCacheFiles, PlethFileHoldsRmssdSdannSdnnInThatOrder) {
    ReportExtraValues x;
    x.dRMSSD = 1.0;
    x.dSDANN = 2.0;
    x.dSDNN = 4.0;
    const QByteArray b = Bytes(x, StreamOutPlethResult);
    ASSERT_EQ(b.size(), 24);
    EXPECT_EQ(GetDouble(b.constData(), 0), 1.0);
    EXPECT_EQ(GetDouble(b.constData(), 8), 2.0);
    EXPECT_EQ(GetDouble(b.constData(), 16), 4.0);
}

TEST(ResultCacheFiles, QelFormsRoundTripInTheirFileOrder) {
    QelPatientInfo p;
    p.nAge = 44;
    p.strHeight = QStringLiteral("170");
    p.strWeight = QStringLiteral("70");
    p.strName = QStringLiteral("李四");
    const QByteArray pb = Bytes(p, StreamOutQelPatientInfo);
    EXPECT_EQ(GetInt32(pb.constData(), 0), 44);  // the int comes first in the file
    QelPatientInfo pp;
    ResultInStream pin(pb);
    StreamInQelPatientInfo(pin, pp);
    EXPECT_TRUE(pin.Ok());
    EXPECT_EQ(pp.strHeight, QStringLiteral("170"));
    EXPECT_EQ(pp.strWeight, QStringLiteral("70"));
    EXPECT_EQ(pp.strName, QStringLiteral("李四"));

    QelBreathResult b;
    b.n[1] = 15;
    b.d[4] = 16.5;
    b.s[6] = QStringLiteral("00:34:15");
    b.d[47] = 3.25;
    b.n[53] = 9;
    const QByteArray bb = Bytes(b, StreamOutQelBreathResult);
    // 3 ints, a double, an int, then the text: the double is at byte 12.
    EXPECT_EQ(GetDouble(bb.constData(), 12), 16.5);
    EXPECT_EQ(GetInt32(bb.constData(), bb.size() - 4), 9);
    QelBreathResult back;
    ResultInStream bin(bb);
    StreamInQelBreathResult(bin, back);
    EXPECT_TRUE(bin.Ok());
    EXPECT_EQ(bin.Left(), 0);
    EXPECT_EQ(back.s[6], QStringLiteral("00:34:15"));
    EXPECT_EQ(back.d[47], 3.25);
    EXPECT_EQ(back.n[11], 255);  // "no value" stays

    QelSpO2Result s;
    s.n = {96, 87, 2, 134};
    s.dODI = 16.75;
    s.s[34] = QStringLiteral("0.5");
    QelSpO2Result sb;
    const QByteArray sbytes = Bytes(s, StreamOutQelSpO2Result);
    ResultInStream sin(sbytes);
    StreamInQelSpO2Result(sin, sb);
    EXPECT_TRUE(sin.Ok());
    EXPECT_EQ(sb.n, s.n);
    EXPECT_EQ(sb.dODI, 16.75);
    EXPECT_EQ(sb.s[34], QStringLiteral("0.5"));

    QelPulseResult q;
    q.nMaxPulse = 91;
    q.nAvgPulse = 63;
    const QByteArray qb = Bytes(q, StreamOutQelPulseResult);
    EXPECT_EQ(GetInt32(qb.constData(), 0), 91);
    QelPulseResult qq;
    ResultInStream qin(qb.left(qb.size() - 2));
    StreamInQelPulseResult(qin, qq);
    EXPECT_FALSE(qin.Ok());
    EXPECT_EQ(qq.nMaxPulse, 91);  // stream-in fills as far as the bytes go
    EXPECT_EQ(qq.nAvgPulse, 0);
}

TEST(ResultCacheFiles, NamesMatchWithoutRegardToCase) {
    vtest::TempDir dir;
    QDir(dir.path()).mkpath("res");
    const QString folder = dir.path() + '/';
    ASSERT_TRUE(WriteWholeFile(ResultFilePath(folder, "Spo2.res"), "x"));
    EXPECT_EQ(ResultFilePath(folder, "spo2.res"), dir.file("res/Spo2.res"));
    EXPECT_EQ(ResultFilePath(folder, "pulse.res"), dir.file("res/pulse.res"));
    // Writing under the other spelling replaces the one file.
    ASSERT_TRUE(WriteWholeFile(ResultFilePath(folder, "SPO2.RES"), "yz"));
    EXPECT_EQ(QDir(dir.file("res")).entryList(QDir::Files), QStringList{"Spo2.res"});
}
