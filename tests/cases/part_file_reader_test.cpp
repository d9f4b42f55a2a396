// The HD part-file reader: part order, gaps, repeats, block size, position
// classification, and what the import makes of them.

#include "cases/data_file_ver2_manage.h"
#include "tests/cases/import_test_helpers.h"
#include "tests/support/temp_dir.h"

using fixtures::SourceKind;

namespace {

fixtures::Night HdNight(std::vector<int> missing = {}, std::vector<int> duplicate = {}) {
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = SourceKind::Hd;
    plan.hours = 0.07;  // 252 s: five parts of 60 s, the last one short
    plan.seed = 8;
    plan.hd.secondsPerPart = 60;
    plan.hd.missingParts = std::move(missing);
    plan.hd.duplicateParts = std::move(duplicate);
    return fixtures::Generate(plan);
}

int Import(const QString& source, const QString& out) {
    ProcessJob job;
    ImporterFactory factory;
    return factory.ImportRecording("PSG", source, out, itest::HeaderBlock(), job);
}

class PartFileReader : public testing::Test {
protected:
    void SetUp() override { RegisterImportClasses(); }
    vtest::TempDir dir;
};

}  // namespace

TEST_F(PartFileReader, MissingPartIsFilledAndRepeatIgnored) {
    const fixtures::Night night = HdNight({3}, {2});
    const QString hd = fixtures::WriteCard(night, dir.path());
    CDataFileVer2Manage reader;
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    const QStringList parts = reader.GetDataFiles();
    ASSERT_EQ(parts.size(), 5);
    EXPECT_TRUE(parts[0].endsWith("NIGHT_001.SEG"));
    EXPECT_TRUE(parts[1].endsWith("NIGHT_002.seg"));  // the repeat NIGHT_002x.seg is not listed
    EXPECT_EQ(parts[2], "NULLData");
    EXPECT_TRUE(parts[3].endsWith("NIGHT_004.seg"));
    EXPECT_EQ(reader.GetBlockCount(), night.seconds);
    HD_HEAD_INFO head;
    reader.GetHeadInfo(&head, nullptr);
    EXPECT_EQ(head.OleStartRecordTime, night.start);
    EXPECT_EQ(head.OleEndRecordTime, night.start.addSecs(night.seconds));

    // The import holds zeros for the missing minute and the first copy of part 2.
    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    ASSERT_EQ(Import(hd, dir.file("out.dt")), 1);
    itest::ExpectSampleExact(dir.file("out.dt"), itest::AllChannels(night), night.seconds);
}

TEST_F(PartFileReader, BlockSizeEmptyPartAndHeadChecks) {
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = SourceKind::Hd;
    plan.hours = 0.05;
    plan.hd.secondsPerPart = 60;
    fixtures::ChannelPlan a, b;
    a.label = "Flow";
    a.rate = 25;
    b.label = "Snore";
    b.kind = fixtures::SignalKind::Snore;
    b.rate = 100;
    plan.layout = {a, b};
    const fixtures::Night night = fixtures::Generate(plan);
    const QString hd = fixtures::WriteCard(night, dir.path());
    CDataFileVer2Manage reader;
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    EXPECT_EQ(reader.GetDataBlockSize(), 2 + 25 * 2 + 100 * 2 + 4);
    EXPECT_EQ(reader.GetBlockCount(), 180);

    // A middle part cut to its 512-byte head is filled as missing data: what
    // follows keeps its place in time.
    auto readAll = [&reader] {
        std::vector<HdBlock> all(size_t(reader.GetBlockCount()));
        int bytes = 0;
        EXPECT_EQ(reader.GetFirstBlock(&all[0], &bytes), 1);
        EXPECT_EQ(bytes, 256);
        for (size_t i = 1; i < all.size(); ++i) {
            EXPECT_EQ(reader.GetNextBlock(&all[i], &bytes), 1) << i;
            EXPECT_EQ(bytes, 256) << i;
        }
        HdBlock past;
        EXPECT_EQ(reader.GetNextBlock(&past, &bytes), 1);
        EXPECT_TRUE(past.empty());
        return all;
    };
    const std::vector<HdBlock> intact = readAll();
    const QString part2 = dir.file("NIGHT_002.seg");
    itest::WriteAll(part2, itest::ReadAll(part2).left(512));
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    ASSERT_EQ(reader.GetBlockCount(), 180);
    const std::vector<HdBlock> cut = readAll();
    for (size_t i = 0; i < cut.size(); ++i) {
        ASSERT_EQ(cut[i].size(), 2u) << i;
        EXPECT_EQ(cut[i].at(1).first, 100) << i;
        if (i >= 60 && i < 120)
            EXPECT_EQ(cut[i].at(1).second, std::vector<int16_t>(100, 0)) << i;
        else
            EXPECT_EQ(cut[i], intact[i]) << i;
    }

    // So is the first part; a short last part is simply the end of the recording.
    const QString part1 = dir.file("NIGHT_001.SEG");
    itest::WriteAll(part1, itest::ReadAll(part1).left(512));
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    ASSERT_EQ(reader.GetBlockCount(), 180);
    const std::vector<HdBlock> cut2 = readAll();
    EXPECT_EQ(cut2[0].at(0).second, std::vector<int16_t>(25, 0));
    EXPECT_EQ(cut2[179], intact[179]);
    const QString part3 = dir.file("NIGHT_003.SEG");
    itest::WriteAll(part3, itest::ReadAll(part3).left(512 + 256 * 10));
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    EXPECT_EQ(reader.GetBlockCount(), 130);

    // A head whose structure size is not 512 is refused; so is a folder without parts.
    QByteArray head = itest::ReadAll(hd);
    head.replace(116, 4, "500 ");
    itest::WriteAll(dir.file("bad.hd"), head);
    EXPECT_EQ(reader.OpenCaseFile(dir.file("bad.hd")), 0);
    vtest::TempDir empty;
    itest::WriteAll(empty.file("x.hd"), itest::ReadAll(hd));
    itest::Scope scope(nullptr);
    EXPECT_EQ(reader.OpenCaseFile(empty.file("x.hd")), 0);
    EXPECT_TRUE(scope.Shown("IDS_HD_NO_SEG"));
    EXPECT_EQ(reader.OpenCaseFile(empty.file("none.hd")), 0);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE43"));
}

TEST(PartFileBodyPosition, Classification) {
    const struct {
        int x, y, z, code;
    } cases[] = {{127, 191, 127, 4}, {127, 63, 127, 3}, {127, 127, 191, 2}, {127, 127, 63, 1},
                 {191, 127, 127, 5}, {63, 127, 127, 6}, {127, 127, 127, 0}, {127, 178, 127, 0},
                 {127, 179, 127, 4}, {127, 230, 127, 0}, {191, 191, 191, 4}, {0, 127, 127, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDataFileVer2Manage::ClassifyBodyPosition(uint8_t(c.x), uint8_t(c.y), uint8_t(c.z)), c.code)
            << c.x << "," << c.y << "," << c.z;
}

TEST_F(PartFileReader, ChannelsWithoutDisplayStyleAreDroppedWhole) {
    const fixtures::Night night = HdNight();
    const QString hd = fixtures::WriteCard(night, dir.path());
    itest::Settings settings = itest::Settings::ForNight(night);
    settings.styles.removeAll("Snore");
    settings.styles.removeAll("Flow");
    itest::Scope scope(&settings);
    ASSERT_EQ(Import(hd, dir.file("out.dt")), 1);
    std::vector<itest::Expected> expected;
    for (const auto& e : itest::AllChannels(night))
        if (e.label != "Snore" && e.label != "Flow") expected.push_back(e);
    itest::ExpectSampleExact(dir.file("out.dt"), expected, night.seconds);
}

TEST_F(PartFileReader, DamagedPartFailsTheImport) {
    const fixtures::Night night = HdNight();
    const QString hd = fixtures::WriteCard(night, dir.path());
    CDataFileVer2Manage reader;
    ASSERT_EQ(reader.OpenCaseFile(hd), 1);
    const qint64 block = reader.GetDataBlockSize();
    const QString part = dir.file("NIGHT_002.seg");
    QByteArray bytes = itest::ReadAll(part);
    bytes[512 + 10 * block] = 0;  // the sync word of the part's 11th block
    itest::WriteAll(part, bytes);
    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    EXPECT_EQ(Import(hd, dir.file("out.dt")), 0);
    EXPECT_FALSE(QFile::exists(dir.file("out.dt")));
    EXPECT_TRUE(scope.Shown("Failed in import edfData!"));
}

TEST_F(PartFileReader, HeartRateChannelIsImportedAsPulse) {
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = SourceKind::Hd;
    plan.hours = 0.02;
    fixtures::ChannelPlan flow, hr;
    flow.label = "Flow";
    flow.rate = 10;
    hr.label = "hr";
    hr.kind = fixtures::SignalKind::Pulse;
    hr.rate = 1;
    hr.hdDepth = 1;
    hr.digMin = 0;
    hr.digMax = 255;
    plan.layout = {flow, hr};
    const fixtures::Night night = fixtures::Generate(plan);
    const QString hd = fixtures::WriteCard(night, dir.path());
    itest::Settings settings;
    settings.styles = QStringList{"Flow", "Pulse"};
    itest::Scope scope(&settings);
    ASSERT_EQ(Import(hd, dir.file("out.dt")), 1);
    itest::ExpectSampleExact(dir.file("out.dt"), {{"Flow", &night.channels[0]}, {"Pulse", &night.channels[1]}},
                             night.seconds);
}

// Preparing the recording's header opens the HD set as reading the patient data
// does, with the same messages.
TEST_F(PartFileReader, HeaderPreparationTellsWhyTheSetCannotBeOpened) {
    const fixtures::Night night = HdNight();
    const itest::Settings settings = itest::Settings::ForNight(night);
    {
        itest::Scope scope(&settings);
        EXPECT_EQ(Import(dir.file("absent.hd"), dir.file("out.dt")), 0);
        EXPECT_TRUE(scope.Shown("IDS_MESSAGE2"));
    }
    itest::WriteAll(dir.file("short.hd"), QByteArray(100, ' '));
    itest::Scope scope(&settings);
    EXPECT_EQ(Import(dir.file("short.hd"), dir.file("out2.dt")), 0);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE47"));
}

// One part numbered 999: the gap before it would be days of zeros. The set is
// refused before anything is written, with a message.
TEST_F(PartFileReader, APartFarPastTheRecordingLengthFailsTheImport) {
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = SourceKind::Hd;
    plan.hours = 0.02;  // one part of 300 s
    plan.seed = 9;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString hd = fixtures::WriteCard(night, dir.path());
    const QStringList parts = QDir(dir.path()).entryList({"*.SEG", "*.seg"}, QDir::Files);
    ASSERT_EQ(parts.size(), 1);
    QByteArray bytes = itest::ReadAll(dir.file(parts[0]));
    bytes.replace(0, 3, "999");  // the part's sort number
    itest::WriteAll(dir.file(parts[0]), bytes);

    CDataFileVer2Manage reader;
    EXPECT_EQ(reader.OpenCaseFile(hd), 0);
    EXPECT_EQ(reader.GetBlockCount(), 0);
    EXPECT_TRUE(reader.GetDataFiles().isEmpty());

    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    EXPECT_EQ(Import(hd, dir.file("out.dt")), 0);
    EXPECT_FALSE(QFile::exists(dir.file("out.dt")));
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE_HDGAP")) ;
}
