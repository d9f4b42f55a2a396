#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cases/edf_file.h"
#include "platform/text/code_page.h"
#include "tests/cases/edf_sample_test.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

TEST(EdfFile, HeaderLayoutForThreeSignals) {
    vtest::TempDir dir;
    const QString path = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(path, {{"Flow", 10}, {"SpO2", 4}, {"Pos", 1}}, 2));

    const QByteArray bytes = ReadAll(path);
    const int ns = 3;
    ASSERT_EQ(bytes.size(), 256 + 256 * ns + 2 * (2 * (10 + 4 + 1)));
    EXPECT_EQ(bytes.mid(184, 8), QByteArray("00001024"));
    EXPECT_EQ(bytes.mid(236, 8), QByteArray("00000002"));
    EXPECT_EQ(bytes.mid(252, 4), QByteArray("3   "));
    // Labels at 256, 16 bytes each; samples-per-record array at 256 + 216 ns.
    EXPECT_EQ(bytes.mid(256, 16), QByteArray("Flow            "));
    EXPECT_EQ(bytes.mid(256 + 16 * 2, 16), QByteArray("Pos             "));
    EXPECT_EQ(bytes.mid(256 + 216 * ns + 8, 8), QByteArray("4       "));
    // The first data record starts at byte 1024 with signal 0, sample 0.
    const int16_t first = static_cast<int16_t>(static_cast<uint8_t>(bytes[1024]) | (bytes[1025] << 8));
    EXPECT_EQ(first, vtest::DefaultSample(0, 0, 0));

    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.CheckLayout(), QString());
    EXPECT_EQ(f.GetRecordSize(), 30);
    EXPECT_EQ(f.Header().SignalCount(), 3);
    EXPECT_EQ(f.Header().GetSignalLabel(1).trimmed(), QString("SpO2"));
    EXPECT_EQ(f.Header().SamplesPerRecord(0), 10);
    EXPECT_EQ(f.Header().GetStartDay(), QString("26"));
    EXPECT_EQ(f.Header().GetStartMonth(), QString("12"));
    EXPECT_EQ(f.Header().GetStartYear(), QString("26"));
    EXPECT_EQ(f.Header().GetStartHour(), QString("22"));
    EXPECT_EQ(f.Header().GetStartMinute(), QString("15"));
    EXPECT_EQ(f.Header().GetStartSecond(), QString("00"));

    std::vector<int16_t> b0(10), b1(4), b2(1);
    char* buffers[] = {reinterpret_cast<char*>(b0.data()), reinterpret_cast<char*>(b1.data()),
                       reinterpret_cast<char*>(b2.data())};
    ASSERT_EQ(f.ReadRecord(1, buffers), 0);
    EXPECT_EQ(b0[9], vtest::DefaultSample(0, 1, 9));
    EXPECT_EQ(b1[3], vtest::DefaultSample(1, 1, 3));
    EXPECT_EQ(b2[0], vtest::DefaultSample(2, 1, 0));
    EXPECT_EQ(f.SeekRecord(2), -1);
    EXPECT_EQ(f.SeekRecord(-1), -1);
    EXPECT_EQ(f.ReadRecord(2, buffers), -1);
}

TEST(EdfFile, RewritingTheHeaderKeepsTheData) {
    vtest::TempDir dir;
    const QString path = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(path, {{"Flow", 10}, {"Thorax", 5}}, 3));
    const QByteArray before = ReadAll(path);

    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    EDF_HEAD& h = f.Header();
    h.SetField(edf::kPatientName, QString::fromUtf8("张三"));
    h.SetField(edf::kSex, "F");
    ASSERT_EQ(f.WriteHeader(path, &h), 1);
    f.Close();

    const QByteArray after = ReadAll(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(768), before.mid(768));  // every data record unchanged
    EXPECT_EQ(after.mid(59, 1), QByteArray("F"));
    CEdfFile g;
    ASSERT_EQ(g.Open(path), 1);
    EXPECT_EQ(g.Header().Field(edf::kPatientName).trimmed(), QString::fromUtf8("张三"));
}

TEST(EdfFile, RecordCountFieldHoldsEightDigits) {
    EDF_HEAD h;
    EXPECT_TRUE(h.SetRecordCountField(3600));
    EXPECT_EQ(h.GetRecordCount(), QString("00003600"));
    EXPECT_FALSE(h.SetRecordCountField(123456789));
    EXPECT_EQ(h.GetRecordCount(), QString("00003600"));
    EXPECT_EQ(h.RecordCount(), 3600);
}

TEST(EdfFile, CountsParseLikeTheHeaderStoresThem) {
    struct Case {
        const char* text;
        int64_t value;
    } cases[] = {{"  42x", 42}, {"", 0}, {"    ", 0}, {"7 8", 7}, {"-1", 0}, {"00001024", 1024}};
    for (const auto& c : cases) EXPECT_EQ(edf::ParseCount(QString(c.text)), c.value) << c.text;
}

TEST(EdfFile, NoSignalsMeansNoArrays) {
    vtest::TempDir dir;
    const QString path = dir.file("empty.dt");
    EDF_HEAD h;
    h.SetField(edf::kSignalCount, "0");
    h.SetField(edf::kHeaderBytes, "00000256");
    CEdfFile w;
    ASSERT_EQ(w.WriteHeader(path, &h), 1);
    w.Close();
    EXPECT_EQ(ReadAll(path).size(), 256);

    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    EXPECT_EQ(f.Header().AllocatedSignals(), 0);
    for (const auto& a : f.Header().signalArrays) EXPECT_EQ(a, nullptr);
    EXPECT_EQ(f.Header().GetSignalLabel(0), QString(" "));
    EXPECT_EQ(f.Header().GetSamplesPerRecord(0), QString(" "));
    EXPECT_FALSE(f.CheckLayout().isEmpty());
}

TEST(EdfFile, LabelOfSixteenCharactersReadsBackWhole) {
    vtest::TempDir dir;
    const QString path = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(path, {{"ABCDEFGHIJKLMNOP", 2}}, 1));
    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    EXPECT_EQ(f.Header().GetSignalLabel(0), QString("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(f.Header().GetSignalLabel(1), QString(" "));
    EXPECT_EQ(f.Header().GetSignalLabel(-1), QString(" "));
}

TEST(EdfFile, LongCjkNameIsCutAtACharacterBoundary) {
    EDF_HEAD h;
    h.SetField(edf::kPatientName, QString(30, QChar(0x7761)));  // 30 × 2 bytes > 40
    const QString back = h.Field(edf::kPatientName);
    EXPECT_EQ(back, QString(20, QChar(0x7761)));
    EXPECT_EQ(h.baseInfo[48], ' ');  // the birth year column untouched
}

TEST(EdfFile, HeaderWithFewerArraysThanSignalsIsNotWritten) {
    vtest::TempDir dir;
    EDF_HEAD h = vtest::MakeEdfHead({{"Flow", 1}});
    h.SetField(edf::kSignalCount, "5");
    CEdfFile f;
    EXPECT_EQ(f.WriteHeader(dir.file("x.dt"), &h), 0);
}

TEST(EdfFile, DamagedFilesAreRefusedOrReported) {
    vtest::TempDir dir;
    const QString good = dir.file("good.dt");
    ASSERT_TRUE(vtest::WriteEdf(good, {{"Flow", 10}, {"SpO2", 4}}, 4));
    const QByteArray bytes = ReadAll(good);

    // Shorter than its own header: Open fails.
    WriteAll(dir.file("short.dt"), bytes.left(600));
    CEdfFile s;
    EXPECT_EQ(s.Open(dir.file("short.dt")), 0);
    EXPECT_EQ(s.Open(dir.file("missing.dt")), 0);

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"zero duration", [](QByteArray& b) { b.replace(244, 8, "0       "); }},
        {"records cut off", [](QByteArray& b) { b.chop(3); }},
        {"count too small", [](QByteArray& b) { b.replace(236, 8, "00000003"); }},
        {"count too large", [](QByteArray& b) { b.replace(236, 8, "00000009"); }},
        {"header size wrong", [](QByteArray& b) { b.replace(184, 8, "00000256"); }},
        // Event times are 32-bit milliseconds: a longer recording cannot be analysed.
        {"longer than event times reach", [](QByteArray& b) { b.replace(244, 8, "99999999"); }},
        {"no samples", [](QByteArray& b) {
             b.replace(256 + 216 * 2, 16, "0       0       ");
         }},
    };
    for (const auto& c : cases) {
        QByteArray damaged = bytes;
        c.damage(damaged);
        const QString path = dir.file(QString("damaged.dt"));
        WriteAll(path, damaged);
        CEdfFile f;
        ASSERT_EQ(f.Open(path), 1) << c.name;
        EXPECT_FALSE(f.CheckLayout().isEmpty()) << c.name;
    }
}

// Counts whose product with the record size does not fit 64 bits: the check
// must not wrap around to the size of a header-only file.
TEST(EdfFile, HugeCountsAreReportedNotWrapped) {
    vtest::TempDir dir;
    // 1374 x 99999999 + 38954846 = 2^37 samples a record, 2^26 records: 2^64 bytes of data.
    std::vector<vtest::EdfSignalLayout> layout(1375, {"S", 99999999});
    layout.back().samplesPerRecord = 38954846;
    for (size_t s = 0; s < layout.size(); ++s) layout[s].label = QString("S%1").arg(s);
    EDF_HEAD h = vtest::MakeEdfHead(layout);
    ASSERT_TRUE(h.SetRecordCountField(67108864));
    const QString path = dir.file("huge.dt");
    {
        CEdfFile w;
        ASSERT_EQ(w.WriteHeader(path, &h), 1);
    }
    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    EXPECT_FALSE(f.CheckLayout().isEmpty());
    std::vector<char> buffer(16);
    EXPECT_EQ(f.ReadRecords(0, 67108864, buffer.data()), -1);
}

// Records read from the page boundary before them are the records a plain
// read gives, wherever they fall against the pages; records past the end give
// nothing.
TEST(EdfFile, AlignedReadsGiveTheRecordsOfAPlainRead) {
    vtest::TempDir dir;
    const QString path = dir.file("GET_WAVE.dt");
    // 1250-byte records after a 1536-byte header: the records start at every
    // offset of a page.
    constexpr int kRecords = 400;
    ASSERT_TRUE(vtest::WriteEdf(path, {{"ECG", 200}, {"Snore", 200}, {"Flow", 50}, {"SpO2", 5}, {"Pleth", 170}}, kRecords));
    CEdfFile f;
    ASSERT_EQ(f.Open(path), 1);
    const int64_t size = f.GetRecordSize();
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    // aligned_alloc takes whole pages.
    const size_t room = static_cast<size_t>((kRecords * size / 4096 + 2) * 4096);
    const std::unique_ptr<char[], Free> aligned(static_cast<char*>(std::aligned_alloc(4096, room)));
    std::vector<char> plain(static_cast<size_t>(kRecords * size));
    const std::pair<int64_t, int64_t> reads[] = {{0, 1}, {0, kRecords}, {3, 17}, {209, 191}, {kRecords - 1, 1}};
    for (const auto& [first, count] : reads) {
        ASSERT_EQ(f.ReadRecords(first, count, plain.data()), 0) << first;
        const char* got = f.ReadRecordsAligned(first, count, aligned.get());
        ASSERT_NE(got, nullptr) << first;
        EXPECT_GE(got, aligned.get());
        EXPECT_LT(got, aligned.get() + CEdfFile::kReadAlignment);
        EXPECT_EQ(std::memcmp(got, plain.data(), static_cast<size_t>(count * size)), 0) << first << "+" << count;
    }
    EXPECT_EQ(f.ReadRecordsAligned(kRecords - 1, 2, aligned.get()), nullptr);
    EXPECT_EQ(f.ReadRecordsAligned(-1, 1, aligned.get()), nullptr);
    EXPECT_EQ(f.ReadRecordsAligned(0, 0, aligned.get()), nullptr);
}

TEST(EdfFile, CopiesAreDeepAndMovesLeaveNothingBehind) {
    EDF_HEAD a = vtest::MakeEdfHead({{"Flow", 10}, {"SpO2", 1}});
    EDF_HEAD copy = a;
    ASSERT_TRUE(copy.SetSignalField(edf::kLabel, 0, "Other"));
    EXPECT_EQ(a.GetSignalLabel(0).trimmed(), QString("Flow"));
    EDF_HEAD moved = std::move(a);
    EXPECT_EQ(moved.GetSignalLabel(1).trimmed(), QString("SpO2"));
    EXPECT_EQ(a.AllocatedSignals(), 0);  // NOLINT: checking the moved-from state on purpose
    EXPECT_FALSE(a.SetSignalField(edf::kLabel, 0, "x"));
    EXPECT_EQ(a.GetSignalLabel(0), QString(" "));
}

TEST(EdfFileProbe, ByteEightyEightDecidesTheRoad) {
    vtest::TempDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        int expected;
    } cases[] = {{"marked", QByteArray(88, ' ') + "X" + QByteArray(10, ' '), 1},
                 {"plain", QByteArray(256, ' '), 2},
                 {"lower-case x", QByteArray(88, ' ') + "x", 2},
                 {"too short", QByteArray(88, ' '), 0}};
    for (const auto& c : cases) {
        QFile f(dir.file("a.dt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(ProbeDataFileFormat(dir.file("a.dt")), c.expected) << c.name;
    }
    EXPECT_EQ(ProbeDataFileFormat(dir.file("missing.dt")), 0);
}
