#include <gtest/gtest.h>

#include <QFile>

#include "results/report_data_record.h"
#include "tests/support/temp_dir.h"

namespace {

// A record whose every field holds a value of its own, so misplaced offsets show.
ReportDataRecord Marked() {
    ReportDataRecord r;
    r.head.start = {2026, 12, 5, 22, 30, 1};
    r.head.end = {2026, 12, 6, 6, 30, 2};
    r.head.durationHours = 8;
    r.head.durationMinutes = 0;
    r.head.durationSeconds = 1;
    r.patient.strings[0] = QStringLiteral("ABC");
    r.patient.sex = 2;
    r.patient.height = 176;
    r.patient.bmi = 27.1;
    r.summary.analysisMinutes = 480.5;
    r.summary.respEvents = 134;
    r.summary.respPerHour = 16.75;
    r.summary.respEventsPos1 = 11;
    r.summary.respPerHourPos1 = 3.5;
    r.summary.respEventsOther = 123;
    r.summary.respPerHourOther = 17.5;
    r.summary.minutesPos1 = 60;
    r.summary.sharePos1 = 12.5;
    r.summary.minutesOther = 420;
    r.summary.shareOther = 87.5;
    r.summary.minutesPos6 = 6;
    r.summary.sharePos6 = 1.25;
    r.summary.meanSpO2 = 96.5;
    r.summary.desatEvents = 132;
    r.summary.desatPerHour = 16.5;
    for (int i = 0; i < 6; ++i) {
        BreathStatRecord& b = r.breath.rec[static_cast<size_t>(i)];
        b.count = 100 + i;
        b.share = 10.0 + i;
        b.perHour = 20.0 + i;
        b.inPos1 = 30 + i;
        b.inOther = 40 + i;
        b.meanSec = 50.0 + i;
        b.longestSec = 60.0 + i;
    }
    r.breath.breathingWord = 15;
    r.eventSpO2.filled = 1;
    r.eventSpO2.counts[6][5] = 77;
    r.eventSpO2.counts[0][0] = 5;
    for (int i = 0; i < 8; ++i) {
        r.pos.rec[static_cast<size_t>(i)].minutes = 1.0 + i;
        r.pos.rec[static_cast<size_t>(i)].share = 2.0 + i;
        r.pos.rec[static_cast<size_t>(i)].perHour = 3.0 + i;
    }
    r.spo2.mean = 96.1;
    r.spo2.lowest = 87;
    r.spo2.minutesBelow90 = 1.5;
    r.spo2.shareBelow70 = 0.25;
    r.spo2.bands[0].pos1 = 11.5;
    r.spo2.bands[7].pos6Cum = 0.75;
    r.desat.depth[0] = {132, 132, 16.5, 16.5};
    r.desat.depth[4] = {3, 3, 0.375, 0.375};
    r.desat.level[0] = {25, 3.125};
    r.desat.level[4] = {1, 0.125};
    r.pulse.rec[0] = {62.5, 2.25, 57, 76};
    r.pulse.rec[2] = {61.0, 1.5, 58, 70};
    return r;
}

}  // namespace

TEST(RptRes, FileIs1960BytesPlusItsTextsWithEveryFieldAtItsOffset) {
    const ReportDataRecord r = Marked();
    const QByteArray b = r.ToBytes();
    ASSERT_EQ(b.size(), 1960 + 6);  // "ABC" is 6 bytes of text
    const char* p = b.constData();
    // Head.
    EXPECT_EQ(GetInt32(p, 0), 2026);
    EXPECT_EQ(GetInt32(p, 20), 1);
    EXPECT_EQ(GetInt32(p, 24), 2026);
    EXPECT_EQ(GetInt32(p, 36), 6);
    EXPECT_EQ(GetInt32(p, 44), 2);
    EXPECT_EQ(GetInt32(p, 48), 8);
    EXPECT_EQ(GetInt32(p, 56), 1);
    // Patient block: "ABC", eight empty strings, seven ints, the double.
    EXPECT_EQ(GetInt32(p, 60), 6);
    EXPECT_EQ(b.mid(64, 6), QByteArray("A\0B\0C\0", 6));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GetInt32(p, 70 + 4 * i), 0);
    const int fixed = 70 + 32;
    EXPECT_EQ(GetInt32(p, fixed), 2);
    EXPECT_EQ(GetInt32(p, fixed + 20), 176);
    EXPECT_EQ(GetDouble(p, fixed + 28), 27.1);
    // Summary block (144 bytes).
    const char* s = p + fixed + 36;
    const struct {
        int offset;
        double value;
    } summaryDoubles[] = {{0, 480.5}, {16, 16.75}, {32, 3.5},  {48, 17.5}, {56, 60},   {64, 12.5},
                          {72, 420},  {80, 87.5},  {88, 6},    {96, 1.25}, {120, 96.5}, {136, 16.5}};
    for (const auto& f : summaryDoubles) EXPECT_EQ(GetDouble(s, f.offset), f.value) << f.offset;
    EXPECT_EQ(GetInt32(s, 8), 134);
    EXPECT_EQ(GetInt32(s, 24), 11);
    EXPECT_EQ(GetInt32(s, 40), 123);
    EXPECT_EQ(GetInt32(s, 128), 132);
    for (int pad : {12, 28, 44, 132}) EXPECT_EQ(GetInt32(s, pad), 0) << "padding " << pad;
    // Breath block (440): six records of 72, then the word at 432.
    const char* br = s + 144;
    for (int i = 0; i < 6; ++i) {
        const char* rec = br + 72 * i;
        EXPECT_EQ(GetInt32(rec, 0), 100 + i);
        EXPECT_EQ(GetInt32(rec, 4), 0);
        EXPECT_EQ(GetDouble(rec, 8), 10.0 + i);
        EXPECT_EQ(GetDouble(rec, 16), 20.0 + i);
        EXPECT_EQ(GetInt32(rec, 24), 30 + i);
        EXPECT_EQ(GetInt32(rec, 44), 40 + i);
        EXPECT_EQ(GetDouble(rec, 48), 50.0 + i);
        EXPECT_EQ(GetDouble(rec, 56), 60.0 + i);
    }
    EXPECT_EQ(GetDouble(br, 376), 25.0);  // the AHI the TX46 report reads: all events per hour
    EXPECT_EQ(GetInt32(br, 432), 15);
    EXPECT_EQ(GetInt32(br, 436), 0);
    // Event-SpO2 block (172): flag byte, three bytes padding, 7 x 6 ints.
    const char* es = br + 440;
    EXPECT_EQ(es[0], 1);
    EXPECT_EQ(QByteArray(es + 1, 3), QByteArray(3, '\0'));
    EXPECT_EQ(GetInt32(es, 4), 5);
    EXPECT_EQ(GetInt32(es, 4 + 24 * 6 + 20), 77);
    // Position block (320): eight records of 40.
    const char* ps = es + 172;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GetDouble(ps + 40 * i, 0), 1.0 + i);
        EXPECT_EQ(GetDouble(ps + 40 * i, 8), 2.0 + i);
        EXPECT_EQ(GetDouble(ps + 40 * i, 16), 0.0);
        EXPECT_EQ(GetDouble(ps + 40 * i, 24), 0.0);
        EXPECT_EQ(GetDouble(ps + 40 * i, 32), 3.0 + i);
    }
    // SpO2 block (456).
    const char* sp = ps + 320;
    EXPECT_EQ(GetDouble(sp, 0), 96.1);
    EXPECT_EQ(GetDouble(sp, 8), 87.0);
    EXPECT_EQ(GetDouble(sp, 24), 1.5);
    EXPECT_EQ(GetDouble(sp, 64), 0.25);
    EXPECT_EQ(GetDouble(sp, 72), 11.5);
    EXPECT_EQ(GetDouble(sp, 72 + 48 * 7 + 40), 0.75);
    // Desaturation block (200).
    const char* de = sp + 456;
    EXPECT_EQ(GetInt32(de, 0), 132);
    EXPECT_EQ(GetInt32(de, 4), 132);
    EXPECT_EQ(GetDouble(de, 8), 16.5);
    EXPECT_EQ(GetInt32(de, 96), 3);
    EXPECT_EQ(GetDouble(de, 96 + 16), 0.375);
    EXPECT_EQ(GetInt32(de, 120), 25);
    EXPECT_EQ(GetInt32(de, 124), 0);
    EXPECT_EQ(GetDouble(de, 128), 3.125);
    EXPECT_EQ(GetInt32(de, 120 + 64), 1);
    EXPECT_EQ(GetDouble(de, 120 + 64 + 8), 0.125);
    // Pulse block (96): three records of four doubles.
    const char* pu = de + 200;
    EXPECT_EQ(GetDouble(pu, 0), 62.5);
    EXPECT_EQ(GetDouble(pu, 8), 2.25);
    EXPECT_EQ(GetDouble(pu, 16), 57.0);
    EXPECT_EQ(GetDouble(pu, 24), 76.0);
    EXPECT_EQ(GetDouble(pu, 64), 61.0);
    EXPECT_EQ(pu + 96, p + b.size());
}

TEST(RptRes, EmptyPatientIsNineZeroCountsAndNumbers) {
    ReportDataRecord r;
    const QByteArray b = r.ToBytes();
    ASSERT_EQ(b.size(), 1960);
    EXPECT_EQ(b.mid(60, 72), QByteArray(72, '\0'));
    // A fresh record is zero throughout, padding included.
    EXPECT_EQ(b, QByteArray(1960, '\0'));
}

TEST(RptRes, SavedTwiceIsIdenticalReplacesAndReadsBack) {
    vtest::TempDir dir;
    const QString path = dir.file("Rpt.res");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    const ReportDataRecord r = Marked();
    ASSERT_TRUE(r.SaveToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    EXPECT_EQ(first.size(), 1966);
    ASSERT_TRUE(r.SaveToFile(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
    f.close();

    ReportDataRecord back;
    ASSERT_TRUE(back.FromBytes(first));
    EXPECT_EQ(back.ToBytes(), first);
    EXPECT_EQ(back.patient.strings[0], QStringLiteral("ABC"));
    for (qsizetype cut : {qsizetype(0), qsizetype(59), qsizetype(100), first.size() - 1}) {
        ReportDataRecord kept;
        EXPECT_FALSE(kept.FromBytes(first.left(cut))) << cut;
        EXPECT_EQ(kept.ToBytes(), ReportDataRecord().ToBytes()) << cut;
    }
    EXPECT_FALSE(r.SaveToFile(dir.file("no/such/folder/Rpt.res")));
}

TEST(RptRes, Tx46BlockReadersFillAsFarAsTheFileReaches) {
    const ReportDataRecord r = Marked();
    const QByteArray breath = BlockBytes(r.breath);
    ASSERT_EQ(breath.size(), 440);
    ASSERT_EQ(BlockBytes(r.pos).size(), 320);
    ASSERT_EQ(BlockBytes(r.pulse).size(), 96);

    BreathStatBlock whole;
    ResultInStream in(breath);
    EXPECT_TRUE(StreamInBreathStats(in, whole).Ok());
    EXPECT_EQ(BlockBytes(whole), breath);

    // 80 bytes: the first record and 8 bytes of the second; the rest keeps its content.
    BreathStatBlock partial;
    partial.rec[5].count = 9;
    const QByteArray head = breath.left(80);
    ResultInStream shortIn(head);
    EXPECT_FALSE(StreamInBreathStats(shortIn, partial).Ok());
    EXPECT_EQ(partial.rec[0].count, 100);
    EXPECT_EQ(partial.rec[1].count, 101);
    EXPECT_EQ(partial.rec[1].perHour, 0.0);
    EXPECT_EQ(partial.rec[5].count, 9);

    PulseStatBlock pulse;
    const QByteArray pb = BlockBytes(r.pulse);
    ResultInStream pin(pb);
    EXPECT_TRUE(StreamInPulseStats(pin, pulse).Ok());
    EXPECT_EQ(pulse.rec[0].highest, 76.0);

    // pos.res carries the position changes in record 7 at 16 and 24.
    PosStatBlock pos;
    pos.positionChanges = 7;
    pos.changesPerHour = 0.875;
    const QByteArray posBytes = BlockBytes(pos);
    EXPECT_EQ(GetInt32(posBytes.constData(), 296), 7);
    EXPECT_EQ(GetDouble(posBytes.constData(), 304), 0.875);
    PosStatBlock posBack;
    ResultInStream posIn(posBytes);
    EXPECT_TRUE(StreamInPosStats(posIn, posBack).Ok());
    EXPECT_EQ(posBack.positionChanges, 7);
}
