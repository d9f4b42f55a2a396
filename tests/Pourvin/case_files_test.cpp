// The bounded readers of the handed-over case: the report data file, the
// event file, the channel trends, the INI reader and the event codes.

#include <gtest/gtest.h>

#include <QFile>

#include "Pourvin/src/case_files.h"
#include "Pourvin/src/event_code_table.h"
#include "Pourvin/src/ini_reader.h"
#include "tests/Pourvin/handed_over_case.h"

using namespace pourvin;
using pvtest::PutInt;

namespace {

QString Write(const vtest::TempDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.file(name);
    pvtest::WriteFile(path, bytes);
    return path;
}

}  // namespace

TEST(ReportDataRecord, ReadsEveryPartInFileOrder) {
    pvtest::RptBytes rpt;
    pvtest::PutAt(rpt.blocks[0], 16, 12.25);
    pvtest::PutAt(rpt.blocks[6], 88, 71.9);
    ReportDataRecord r;
    QString problem;
    ASSERT_TRUE(r.Read(rpt.Bytes(), &problem)) << problem.toStdString();
    EXPECT_EQ(r.HeadInt(0), 2026);
    EXPECT_EQ(r.HeadInt(11), 0);
    EXPECT_EQ(r.strings[0], QStringLiteral("Wang Fang"));
    EXPECT_EQ(r.strings[8], QStringLiteral("Dr. Zhao"));
    EXPECT_EQ(r.ints[6], 58);
    EXPECT_DOUBLE_EQ(r.patientDouble, 22.1);
    EXPECT_DOUBLE_EQ(DoubleAt(r.At(ReportDataRecord::B144), 16), 12.25);
    EXPECT_DOUBLE_EQ(DoubleAt(r.At(ReportDataRecord::B96), 88), 71.9);
    // Reads outside a block give 0, never bytes beyond it.
    EXPECT_EQ(IntAt(r.At(ReportDataRecord::B96), 94), 0);
    EXPECT_EQ(DoubleAt(r.At(ReportDataRecord::B144), -8), 0.0);
}

TEST(ReportDataRecord, DamagedFilesKeepWhatWasSound) {
    const QByteArray whole = pvtest::RptBytes().Bytes();
    // A text whose count claims more bytes than the file has left.
    QByteArray huge = whole.left(60);
    PutInt(huge, 0x7FFFFFF0);
    huge += whole.mid(64);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool nameRead;
        bool lastBlockRead;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, false},
        {"head only", whole.left(60), false, false},
        {"huge text count", huge, false, false},
        {"negative text count", whole.left(60) + QByteArray("\xff\xff\xff\xff", 4), false, false},
        {"cut in the last block", whole.left(whole.size() - 10), true, false},
        {"whole", whole, true, true},
    };
    for (const Case& c : cases) {
        ReportDataRecord r;
        pvtest::PutAt(r.blocks[6], 0, 5.5);  // what the reader finds before reading
        QString problem;
        const bool ok = r.Read(c.bytes, &problem);
        EXPECT_EQ(ok, c.lastBlockRead) << c.what;
        EXPECT_EQ(ok, problem.isEmpty()) << c.what;
        EXPECT_EQ(r.strings[0] == QStringLiteral("Wang Fang"), c.nameRead) << c.what;
        EXPECT_EQ(r.At(ReportDataRecord::B96).size(), 96) << c.what;
        EXPECT_EQ(DoubleAt(r.At(ReportDataRecord::B96), 0), c.lastBlockRead ? 0.0 : 5.5) << c.what;
    }
}

TEST(EventFile, CountsAreBoundedByTheBytesLeft) {
    const std::vector<pvtest::EvtType> types = {{5, "Hypopnea", {{5, 0, 1000, 11000, 0}, {5, 0, 20000, 35500, 0}}},
                                                {6, "Desat", {{6, 0, 3000, 9000, 4}}}};
    const QByteArray whole = pvtest::EvtBytes(types);
    std::vector<EventTypeRecord> out;
    QString problem;
    ASSERT_TRUE(ReadEventTypes(whole, &out, &problem));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].MarkID, 5);
    EXPECT_EQ(out[0].MarkName, QStringLiteral("Hypopnea"));
    ASSERT_EQ(out[0].Events.size(), 2u);
    EXPECT_EQ(out[0].Events[1].EndMs, 35500);
    EXPECT_EQ(out[1].Events[0].Param, 4);

    // A type count far beyond the file: the whole types are kept.
    QByteArray many = whole;
    many[0] = '\xff';
    many[1] = '\xff';
    EXPECT_FALSE(ReadEventTypes(many, &out, &problem));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FALSE(problem.isEmpty());

    // An event count claiming 1000 events where 2 stand: the 2 are kept.
    QByteArray cut = pvtest::EvtBytes({types[0]});
    const int countAt = cut.size() - 4 - 2 * 20 - 4;
    cut[countAt] = static_cast<char>(0xE8);
    cut[countAt + 1] = 0x03;
    EXPECT_FALSE(ReadEventTypes(cut, &out, &problem));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Events.size(), 2u);

    // Cut inside a type's texts: nothing of that type.
    EXPECT_FALSE(ReadEventTypes(whole.left(70), &out, &problem));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadEventTypes(QByteArray(), &out, &problem));
}

TEST(ChannelTrends, OutOfRangeSamplesAreGaps) {
    // One sample a second.
    const std::vector<int16_t> spo2 = {95, 96, 20, 97};
    auto t = RangeTrend(spo2.data(), 4, 1, 0, 0, 30, 100);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (Segment{{0, 95}, {1, 96}}));
    EXPECT_EQ(t[1], (Segment{{3, 97}}));

    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        int rate, low, high;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {"no samples", {}, 1, 30, 100, {}},
        {"all invalid", {0, 0, 255}, 1, 30, 100, {}},
        {"range edges kept", {30, 100, 29, 101, 100}, 1, 30, 100, {2, 1}},
        {"pulse up to 200", {150, 200, 201, 60}, 1, 30, 200, {2, 1}},
        {"one sample a second of 4 Hz", {95, 0, 0, 0, 20, 96, 96, 96, 97, 0, 0, 0}, 4, 30, 100, {1, 1}},
        {"no rate", {95, 96}, 0, 30, 100, {}},
    };
    for (const Case& c : cases) {
        const auto trend = RangeTrend(c.samples.data(), static_cast<int64_t>(c.samples.size()), c.rate, 0, 0, c.low, c.high);
        std::vector<size_t> sizes;
        for (const auto& s : trend) sizes.push_back(s.size());
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
    // The analysis period: x counts from its start, and its end stops the trend.
    const std::vector<int16_t> night = {90, 91, 92, 93, 94, 95, 96, 97};
    t = RangeTrend(night.data(), 8, 1, 2000, 6000, 30, 100);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], (Segment{{0, 92}, {1, 93}, {2, 94}, {3, 95}}));
    // An end beyond the file stops at the file's end.
    EXPECT_EQ(RangeTrend(night.data(), 8, 1, 0, 99000, 30, 100)[0].size(), 8u);
}

TEST(ChannelTrends, PositionTakesTheFirstSampleOfEachSecond) {
    // 2 samples a second: 0 and 7 use up their second without a point.
    const std::vector<int16_t> pos = {1, 1, 0, 2, 7, 7, 4, 3, 6, 6};
    const auto points = PositionPoints(pos.data(), 10, 2, 0, 0);
    EXPECT_EQ(points, (std::vector<Point>{{0, 1}, {3, 4}, {4, 6}}));
    EXPECT_TRUE(PositionPoints(pos.data(), 10, 0, 0, 0).empty());
    // From the analysis start (1.5 s rounds half up to index 3).
    EXPECT_EQ(PositionPoints(pos.data(), 10, 2, 1500, 0), (std::vector<Point>{{0, 2}, {2, 4}, {3, 6}}));
}

TEST(IniReader, ReadsLikeTheProfileFunctions) {
    vtest::TempDir dir;
    EXPECT_THROW(IniReader{QString()}, std::invalid_argument);
    // Reading never creates or empties a file (it created a missing Cnf.start).
    const QString missing = dir.file("none.ini");
    EXPECT_TRUE(IniReader(missing).Sections(4096).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString path = Write(dir, "a.ini",
                               "; comment\n[START]\nCasePath=/x/\nLanguage=Chinese\n[CHANINF]\nSpO2_Samples=25\n"
                               "Odd=12abc\nText=abc\nBig=99999999999\n[2]\n3.5=Line one++line two\nnodot=X\n3.5=again\n"
                               "[Start]\nLater=1\n");
    const IniReader ini(path);
    EXPECT_EQ(ini.ReadInt("chaninf", "spo2_samples", 60), 25);
    EXPECT_EQ(ini.ReadInt("CHANINF", "Pulse_Samples", 60), 60);
    EXPECT_EQ(ini.ReadInt("CHANINF", "Odd", 7), 12);
    EXPECT_EQ(ini.ReadInt("CHANINF", "Text", 7), 0);
    EXPECT_EQ(ini.ReadInt("CHANINF", "Big", 7), 2147483647);
    EXPECT_EQ(ini.ReadInt("", "SpO2_Samples", 7), 7);
    EXPECT_EQ(ini.ReadString("2", "3.5", "d"), QStringLiteral("Line one\r\nline two"));
    EXPECT_EQ(ini.ReadString("2", "", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString("START", "Missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString("Start", "Later", "d"), QStringLiteral("1"));  // one section, its case ignored
    EXPECT_EQ(ini.Sections(4096), (QStringList{"START", "CHANINF", "2"}));
    EXPECT_EQ(ini.Keys("2", 4096), (QStringList{"3.5", "nodot"}));  // the first of a repeated key counts
    EXPECT_EQ(ini.Sections(14), (QStringList{"START"}));  // room for "START\0" and the list's end only
    EXPECT_EQ(ini.RawValue("2", "3.5", 5), QStringLiteral("Line"));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST(EventCodeTable, ScriptOverridesAndRefusals) {
    vtest::TempDir dir;
    struct Case {
        const char* what;
        QByteArray script;
        bool ran;
        int osa, hypopnea;
    };
    const Case cases[] = {
        {"overrides", "OSA = 40\nHypopnea = 'x'\nCSA = 41.7\n", true, 40, 5},
        {"syntax error", "OSA = = 3", false, 10, 5},
        {"run-time error", "OSA = 40\nerror('no')", false, 10, 5},
        {"runs forever", "OSA = 40\nwhile true do end", false, 10, 5},
        {"precompiled", "\x1bLuaQ\0\x01\x04", false, 10, 5},
        {"no file access", "OSA = 40\nio.open('/tmp/x')", false, 10, 5},
    };
    for (const Case& c : cases) {
        EventCodeTable t;
        const QString path = Write(dir, "mark.lua", c.script);
        QString why;
        EXPECT_EQ(t.Load(path, &why), c.ran) << c.what;
        EXPECT_EQ(t[kOSA], c.osa) << c.what;
        EXPECT_EQ(t[kHypopnea], c.hypopnea) << c.what;
        EXPECT_EQ(t[kSleepBegin], 1) << c.what;
        if (!c.ran) {
            EXPECT_FALSE(why.isEmpty()) << c.what;
        }
    }
    EventCodeTable t;
    EXPECT_EQ(t[kCSA], 11);
    EXPECT_TRUE(t.Load(Write(dir, "m2.lua", "CSA = 41.7")));
    EXPECT_EQ(t[kCSA], 41);
    EXPECT_FALSE(t.Load(dir.file("missing.lua")));
    EXPECT_EQ(t[kArtefactFlow], 22);
}
