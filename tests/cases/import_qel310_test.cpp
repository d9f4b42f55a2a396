#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>

#include "app/ini_profile_file.h"
#include "cases/case_record.h"
#include "cases/import_data.h"
#include "cases/import_qel310_data.h"
#include "cases/recorder_commands.h"
#include "tests/cases/import_test_helpers.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/qel310_writer.h"

namespace {

using fixtures::Night;
using fixtures::NightPlan;

// A recorder command double that notes what the importer asked for.
class CommandLog : public RecorderCommands {
public:
    int clockResult = 0;
    int bbResult = 0;
    std::vector<std::string> calls;
    std::chrono::steady_clock::time_point clockAt, bbAt;
    int SetRecorderClock() override {
        calls.push_back("clock");
        clockAt = std::chrono::steady_clock::now();
        return clockResult;
    }
    int SendRecorderCommandBB() override {
        calls.push_back("bb");
        bbAt = std::chrono::steady_clock::now();
        return bbResult;
    }
};

class Qel310Import : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterImportClasses();
        m_previous = SetRecorderCommands(&commands);
    }
    void TearDown() override { SetRecorderCommands(m_previous); }

    static Night MakeNight(int seconds, uint64_t seed = 3) {
        NightPlan plan;
        plan.model = "QEL310";
        plan.kind = fixtures::SourceKind::Bin;
        plan.hours = seconds / 3600.0;
        plan.seed = seed;
        plan.layout = fixtures::Qel310Layout();
        return fixtures::Generate(plan);
    }

    // The model's channel settings: the six card signals and the seventh, a copy of the first.
    static itest::Settings SettingsFor(const Night& night) {
        itest::Settings s = itest::Settings::ForNight(night);
        ImportChannel snore = s.channels[0];
        snore.Name = "Snore";
        s.channels.push_back(snore);
        s.styles << "Snore";
        return s;
    }

    static std::vector<itest::Expected> Signals(const Night& night) {
        std::vector<itest::Expected> e = itest::AllChannels(night);
        e.push_back({QStringLiteral("Snore"), &night.channels[0]});
        return e;
    }

    QString WriteCard(const Night& night, const fixtures::Qel310Options& options = {}) {
        const QString path = tmp.file(fixtures::BinFileName(night) + ".BIN");
        QString error;
        EXPECT_TRUE(fixtures::WriteQel310Bin(night, path, options, &error)) << error.toStdString();
        return path;
    }

    int Import(const QString& source, const QString& output) {
        ProcessJob job;
        ImporterFactory factory;
        return factory.ImportRecording("QEL310", source, output, itest::HeaderBlock(), job);
    }

    CommandLog commands;
    vtest::TempDir tmp;

private:
    RecorderCommands* m_previous = nullptr;
};

}  // namespace

TEST_F(Qel310Import, CardFromTheGeneratorImportsSampleExact) {
    const Night night = MakeNight(40);
    fixtures::Qel310Options options;
    options.noHighPartBlocks = {0, 7, 39};  // both forms of the tail bytes
    const QString source = WriteCard(night, options);
    const itest::Settings settings = SettingsFor(night);
    itest::Scope scope(&settings);
    const QString output = tmp.file("GET_WAVE.dt");
    ASSERT_EQ(Import(source, output), 1);
    itest::ExpectSampleExact(output, Signals(night), 40);

    // Record by record against the writer's own account of the card.
    const QByteArray edf = itest::ReadAll(output);
    const int headerBytes = 8 * 256;
    ASSERT_EQ(edf.size(), headerBytes + 40 * 1030);
    for (int s = 0; s < 40; ++s) {
        const std::vector<int16_t> want = fixtures::Qel310Record(fixtures::Qel310SecondOf(night, s));
        const auto* p = reinterpret_cast<const unsigned char*>(edf.constData()) + headerBytes + s * 1030;
        for (int i = 0; i < 515; ++i) ASSERT_EQ(int16_t(p[2 * i] | (p[2 * i + 1] << 8)), want[size_t(i)]) << s << " " << i;
    }
    EXPECT_EQ(edf.mid(236, 8), QByteArray("00000040"));
    EXPECT_NE(edf[88], 'X');
    // The recorder was prepared first: clock, then 0xBB after a pause.
    ASSERT_EQ(commands.calls, (std::vector<std::string> {"clock", "bb"}));
    EXPECT_GE(commands.bbAt - commands.clockAt, std::chrono::milliseconds(95));
}

TEST_F(Qel310Import, PatientBlockAndTrailerFillTheCaseRecord) {
    Night night = MakeNight(12);
    const QString source = WriteCard(night);
    auto importer = CreateImporter("QEL310");
    ASSERT_TRUE(importer);
    importer->SetSource(source, nullptr);
    CCaseRecord record;
    itest::Scope scope(nullptr);
    EXPECT_EQ(importer->GetPatientInfo(&record), 0);
    const fixtures::Patient& p = night.plan.patient;
    EXPECT_EQ(record.m_strName, p.name);
    EXPECT_EQ(record.m_strPatientID, p.id);
    EXPECT_EQ(record.m_nSex, p.sex);
    EXPECT_EQ(record.m_nAge, p.age);
    EXPECT_EQ(record.m_tBirthDate, QDateTime(p.birth, QTime(6, 7, 8)));
    EXPECT_EQ(record.m_nHeight, p.heightCm);
    EXPECT_EQ(record.m_nWeight, p.weightKg);
    EXPECT_EQ(record.m_strRemark, QString("R"));
    const QDate d = night.start.date();
    EXPECT_EQ(record.m_tRecordStart,
              QDateTime(QDate(QDate::currentDate().year() / 1000 * 1000 + d.year() % 100, d.month(), d.day()),
                        night.start.time()));
    EXPECT_EQ(record.GetRecordSeconds(), 12);
    EXPECT_TRUE(scope.messages.empty());
}

TEST_F(Qel310Import, TrailerCountAndMarkerCount) {
    const Night night = MakeNight(10);
    const itest::Settings settings = SettingsFor(night);
    itest::Scope scope(&settings);
    {
        // The trailer's count rules, even with more blocks on the card.
        fixtures::Qel310Options o;
        o.trailerCount = 3;
        const QString source = WriteCard(night, o);
        const QString output = tmp.file("three.dt");
        ASSERT_EQ(Import(source, output), 1);
        EXPECT_EQ(itest::ReadAll(output).mid(236, 8), QByteArray("00000003"));
        EXPECT_EQ(itest::ReadAll(output).size(), 8 * 256 + 3 * 1030);
    }
    {
        // No count: the blocks that share block 0's marker, up to an older recording's blocks.
        fixtures::Qel310Options o;
        o.trailerCount = 0;
        o.foreignBlocks = 2;
        const QString source = WriteCard(night, o);
        auto importer = CreateImporter("QEL310");
        importer->SetSource(source, nullptr);
        EXPECT_EQ(importer->GetRecordSeconds(), 10);
        const QString output = tmp.file("marker.dt");
        ASSERT_EQ(Import(source, output), 1);
        itest::ExpectSampleExact(output, Signals(night), 10);
    }
    {
        // A count beyond the data never turns the trailer into samples.
        fixtures::Qel310Options o;
        o.trailerCount = 11;
        const QString source = WriteCard(night, o);
        const QString output = tmp.file("over.dt");
        ASSERT_EQ(Import(source, output), 1);
        itest::ExpectSampleExact(output, Signals(night), 10);
    }
    {
        // A negative count falls back as well.
        QString source = WriteCard(night);
        QByteArray bytes = itest::ReadAll(source);
        const int32_t minus = -5;
        bytes.replace(bytes.size() - 4, 4, reinterpret_cast<const char*>(&minus), 4);
        itest::WriteAll(source, bytes);
        auto importer = CreateImporter("QEL310");
        importer->SetSource(source, nullptr);
        EXPECT_EQ(importer->GetRecordSeconds(), 10);
    }
}

TEST_F(Qel310Import, InvalidTrailerDateTakesTheFileTime) {
    const Night night = MakeNight(5);
    fixtures::Qel310Options o;
    o.invalidStart = true;  // 30 February
    const QString source = WriteCard(night, o);
    const QDateTime stamp(QDate(2025, 3, 4), QTime(5, 6, 7));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    auto importer = CreateImporter("QEL310");
    importer->SetSource(source, nullptr);
    CCaseRecord record;
    itest::Scope scope(nullptr);
    EXPECT_EQ(importer->GetPatientInfoFromBIN(&record), 0);
    EXPECT_EQ(record.m_tRecordStart, stamp);
}

// A valid date with an impossible time of day is invalid as a whole: the start
// falls back to the file time, the birth date stays invalid.
TEST_F(Qel310Import, TrailerDateWithAnInvalidTimeIsInvalid) {
    const Night night = MakeNight(5);
    const QString source = WriteCard(night);
    const QDateTime stamp(QDate(2025, 3, 4), QTime(5, 6, 7));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        const char badHour = char(25);
        ASSERT_TRUE(f.seek(size - 524 + 3));  // start hour
        ASSERT_EQ(f.write(&badHour, 1), 1);
        ASSERT_TRUE(f.seek(size - 1024 + 1 + 98));  // birth hour
        ASSERT_EQ(f.write(&badHour, 1), 1);
        f.flush();
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    auto importer = CreateImporter("QEL310");
    importer->SetSource(source, nullptr);
    CCaseRecord record;
    itest::Scope scope(nullptr);
    EXPECT_EQ(importer->GetPatientInfoFromBIN(&record), 0);
    EXPECT_EQ(record.m_tRecordStart, stamp);
    EXPECT_FALSE(record.m_tBirthDate.isValid());
}

TEST_F(Qel310Import, BlockDecoding) {
    // Built by hand from the card's layout, independent of the writer.
    unsigned char block[512] = {};
    // Group 0: samples 0x134 and 0x256 share the byte 0x21.
    block[6] = 0x21;
    block[7] = 0x34;
    block[8] = 0x56;
    // Group 0, signals 2 and 3: 0x7AB and 0x9CD.
    block[12] = 0x97;
    block[13] = 0xAB;
    block[14] = 0xCD;
    for (int k = 0; k < 5; ++k) {
        block[456 + k] = uint8_t(0x10 + k);  // signal 5 low bytes
        block[461 + k] = uint8_t(0x20 + k);  // signal 4 low bytes
        block[466 + k] = uint8_t(k + 1);     // signal 6
        block[491 + k] = 0x3A;
    }
    unsigned char rec[1030];
    CImportQEL310Data::DecodeBlock(block, rec);
    auto at = [&](int i) { return uint16_t(rec[2 * i] | (rec[2 * i + 1] << 8)); };
    EXPECT_EQ(at(0), 0x134);
    EXPECT_EQ(at(1), 0x256);
    EXPECT_EQ(at(200), 0x7AB);
    EXPECT_EQ(at(250), 0x9CD);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(at(300 + k), 0x3A00 + 0x20 + k);  // a full byte as the high byte
        EXPECT_EQ(at(305 + k), 0xA000 + 0x10 + k);  // the low nibble as the top four bits
        EXPECT_EQ(at(310 + k), k + 1);
    }
    EXPECT_EQ(at(315), 0x134);  // signal 7 repeats signal 1
    EXPECT_EQ(at(316), 0x256);

    block[491] = 0xBB;  // no high parts
    CImportQEL310Data::DecodeBlock(block, rec);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(at(300 + k), 0x20 + k);
        EXPECT_EQ(at(305 + k), 0x10 + k);
    }
}

TEST_F(Qel310Import, RecorderPreparationFailuresAreReportedAndTheImportGoesOn) {
    const Night night = MakeNight(4);
    const QString source = WriteCard(night);
    const itest::Settings settings = SettingsFor(night);
    {
        itest::Scope scope(&settings);
        commands.clockResult = -1;
        auto importer = CreateImporter("QEL310");
        EXPECT_EQ(importer->PrepareRecorder(0), -1);
        EXPECT_EQ(commands.calls, (std::vector<std::string> {"clock"}));
        EXPECT_TRUE(scope.messages.empty());
        ASSERT_EQ(Import(source, tmp.file("a.dt")), 1);
    }
    {
        itest::Scope scope(&settings);
        commands.calls.clear();
        commands.clockResult = 0;
        commands.bbResult = -2;
        auto importer = CreateImporter("QEL310");
        EXPECT_EQ(importer->PrepareRecorder(0), -2);
        EXPECT_TRUE(scope.Shown("IDS_MESSAGE62"));
        ASSERT_EQ(Import(source, tmp.file("b.dt")), 1);
        itest::ExpectSampleExact(tmp.file("b.dt"), Signals(night), 4);
    }
    {
        // Nothing installed: the serial link finds no recorder bridge here and fails as without a port.
        itest::Scope scope(&settings);
        RecorderCommands* mine = SetRecorderCommands(nullptr);
        auto importer = CreateImporter("QEL310");
        EXPECT_EQ(importer->PrepareRecorder(0), -1);
        SetRecorderCommands(mine);
    }
}

TEST_F(Qel310Import, MissingShortAndDtSources) {
    itest::Scope scope(nullptr);
    auto importer = CreateImporter("QEL310");
    CCaseRecord record;
    record.m_strName = "KEPT";
    importer->SetSource(tmp.file("none.BIN"), nullptr);
    EXPECT_EQ(importer->GetPatientInfoFromBIN(&record), 0);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE2"));
    EXPECT_EQ(importer->GetRecordSeconds(), 0);

    itest::WriteAll(tmp.file("short.BIN"), QByteArray(700, '\x5A'));
    importer->SetSource(tmp.file("short.BIN"), nullptr);
    EXPECT_EQ(importer->GetPatientInfoFromBIN(&record), 0);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE43"));
    EXPECT_EQ(record.m_strName, QString("KEPT"));

    // A DT file marked EDF+C leaves the record as it was.
    QByteArray dt(512, ' ');
    dt.replace(8, 5, "OTHER");
    dt.replace(200, 5, "EDF+C");
    dt.replace(252, 1, "1");
    itest::WriteAll(tmp.file("plus.DT"), dt);
    importer->SetSource(tmp.file("plus.DT"), nullptr);
    EXPECT_EQ(importer->GetPatientInfoFromDT(&record), 0);
    EXPECT_EQ(record.m_strName, QString("KEPT"));
}

TEST_F(Qel310Import, TheUnfilteredMarkComesOnlyFromARecording) {
    // A DT recording marked "X" passes the mark on.
    NightPlan plan;
    plan.model = "QEL310";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 3 / 3600.0;
    plan.layout = fixtures::Qel310Layout();
    const Night dtNight = fixtures::Generate(plan);
    const QString dt = tmp.file("CARD.DT");
    ASSERT_TRUE(fixtures::WriteDt(dtNight, dt));
    QByteArray bytes = itest::ReadAll(dt);
    bytes[88] = 'X';
    itest::WriteAll(dt, bytes);
    const itest::Settings settings = itest::Settings::ForNight(dtNight);
    itest::Scope scope(&settings);
    ASSERT_EQ(Import(dt, tmp.file("fromdt.dt")), 1);
    EXPECT_EQ(itest::ReadAll(tmp.file("fromdt.dt"))[88], 'X');

    // In a BIN card byte 88 is a sample byte ('X' = 0x58 here): no mark.
    Night night = MakeNight(3);
    night.channels[0].digital[36] = 0x158;
    const QString bin = WriteCard(night);
    ASSERT_EQ(itest::ReadAll(bin)[88], 'X');
    const itest::Settings binSettings = SettingsFor(night);
    itest::Scope binScope(&binSettings);
    ASSERT_EQ(Import(bin, tmp.file("frombin.dt")), 1);
    EXPECT_NE(itest::ReadAll(tmp.file("frombin.dt"))[88], 'X');
}

TEST_F(Qel310Import, ItsMessagesHaveTheirTexts) {
    for (const char* file : {"English.lng", "Chinese.lng"}) {
        IniProfileFile lng(vtest::SourceHome() + "/language/" + file);
        for (const char* key : {"IDS_MESSAGE2", "IDS_MESSAGE43", "IDS_MESSAGE62"})
            EXPECT_FALSE(lng.GetString("Message", key, QString()).isEmpty()) << file << " " << key;
    }
}
