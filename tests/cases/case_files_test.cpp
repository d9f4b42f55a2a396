#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/mapped_file_view.h"
#include "platform/fs/file_mapping.h"
#include "tests/support/temp_dir.h"

namespace {

void WriteSamples(const QString& path, const std::vector<int16_t>& samples) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * 2));
}

class CaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override { g_caseFiles.Reset(); }
    void TearDown() override { g_caseFiles.Reset(); }
    vtest::TempDir dir;
};

}  // namespace

TEST(ChannelFileName, ReducesLabelsToOneSafeComponent) {
    struct Case {
        const char* label;
        const char* name;
    } cases[] = {{"  Flow  ", "Flow"}, {"Body Pos", "Body Pos"}, {"../../etc/x", ".._.._etc_x"},
                 {"..", "__"},       {".", "_"},               {"   ", "_"},
                 {"a\\b", "a_b"},    {"SpO2\t", "SpO2"},       {"x\ny", "x_y"}};
    for (const auto& c : cases) EXPECT_EQ(ChannelFileBaseName(c.label), QString(c.name)) << c.label;
}

TEST_F(CaseFilesTest, StartTimeBefore1602IsRefused) {
    EXPECT_NE(g_caseFiles.SetRecordStartTime(QDateTime(QDate(2026, 12, 26), QTime(22, 15, 7))), 0);
    const uint64_t stored = g_caseFiles.GetRecordStartTime();
    EXPECT_GT(stored, 0u);
    EXPECT_EQ(g_caseFiles.SetRecordStartTime(QDateTime(QDate(1601, 12, 31), QTime(23, 59, 59))), 0);
    EXPECT_EQ(g_caseFiles.GetRecordStartTime(), stored);
    // One second later is exactly 10^7 ticks later.
    EXPECT_NE(g_caseFiles.SetRecordStartTime(QDateTime(QDate(2026, 12, 26), QTime(22, 15, 8))), 0);
    EXPECT_EQ(g_caseFiles.GetRecordStartTime() - stored, 10000000u);
}

TEST_F(CaseFilesTest, ListsOneFilePerChannelAndMapsThem) {
    EXPECT_EQ(g_caseFiles.BuildFilterFileList(), 0);
    g_caseFiles.SetFolder(dir.path());
    g_caseFiles.SetChannels({{1, "Flow", 100}, {2, "Thorax", 25}, {5, "SpO2", 4}});
    ASSERT_EQ(g_caseFiles.BuildFilterFileList(), 1);
    ASSERT_EQ(g_caseFiles.GetFileList().size(), 3u);
    EXPECT_EQ(g_caseFiles.GetFileList()[2].strPath, dir.path() + "/SpO2.flt");
    EXPECT_EQ(g_caseFiles.AllFilesExist(), 0);

    WriteSamples(dir.file("Flow.flt"), {1, 2, 3, 4});
    WriteSamples(dir.file("Thorax.flt"), {5, 6});
    WriteSamples(dir.file("SpO2.flt"), {97, 96, 95});
    EXPECT_EQ(g_caseFiles.AllFilesExist(), 1);
    EXPECT_EQ(g_caseFiles.GetFileLength(5), 6);
    EXPECT_EQ(g_caseFiles.GetFileLength(3), -1);

    ASSERT_EQ(g_caseFiles.OpenMappings(0, 0), 0);
    EXPECT_EQ(g_caseFiles.GetChannelMapping(3), nullptr);
    ASSERT_NE(g_caseFiles.GetChannelMapping(5), nullptr);

    const int before = platform::LiveViewCount();
    const auto* spo2 = static_cast<const int16_t*>(MappedFileView::MapView(5));
    ASSERT_NE(spo2, nullptr);
    EXPECT_EQ(MappedFileView::MapView(3), nullptr);
    EXPECT_EQ(platform::ViewSize(spo2), 6u);

    // Closing the case files keeps a live view readable.
    g_caseFiles.CloseMappings();
    EXPECT_EQ(g_caseFiles.GetChannelMapping(5), nullptr);
    EXPECT_EQ(spo2[0], 97);
    EXPECT_EQ(spo2[2], 95);
    MappedFileView::UnmapView(spo2);
    MappedFileView::UnmapView(nullptr);
    EXPECT_EQ(platform::LiveViewCount(), before);
}

TEST_F(CaseFilesTest, FirstFailingFileEndsTheWalk) {
    g_caseFiles.SetFolder(dir.path());
    g_caseFiles.SetChannels({{1, "Flow", 100}, {2, "Thorax", 25}, {3, "Abdomen", 25}});
    g_caseFiles.BuildFilterFileList();
    WriteSamples(dir.file("Flow.flt"), {1});
    WriteSamples(dir.file("Abdomen.flt"), {3});
    EXPECT_EQ(g_caseFiles.OpenMappings(0, 0), 0);
    EXPECT_NE(g_caseFiles.GetChannelMapping(1), nullptr);
    EXPECT_EQ(g_caseFiles.GetChannelMapping(2), nullptr);
    EXPECT_EQ(g_caseFiles.GetChannelMapping(3), nullptr);
}

TEST_F(CaseFilesTest, CreatingAnewNeverDisturbsALiveView) {
    g_caseFiles.SetFolder(dir.path());
    g_caseFiles.SetChannels({{1, "Flow", 100}});
    g_caseFiles.BuildFilterFileList();
    WriteSamples(dir.file("Flow.flt"), {11, 22, 33});
    ASSERT_EQ(g_caseFiles.OpenMappings(0, 0), 0);
    const auto* old = static_cast<const int16_t*>(MappedFileView::MapView(1));
    ASSERT_NE(old, nullptr);

    ASSERT_EQ(g_caseFiles.OpenMappings(1, 8), 0);
    EXPECT_EQ(QFile(dir.file("Flow.flt")).size(), 800);
    auto* fresh = static_cast<int16_t*>(
        platform::MapViewOfFile(g_caseFiles.GetChannelMapping(1), platform::FILE_MAP_WRITE));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh[0], 0);
    fresh[0] = 7;
    EXPECT_EQ(old[0], 11);  // the old file's contents stay under the old view
    EXPECT_EQ(old[2], 33);
    platform::UnmapViewOfFile(fresh);
    MappedFileView::UnmapView(old);
    g_caseFiles.CloseMappings();
    QFile f(dir.file("Flow.flt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(static_cast<int>(f.read(1)[0]), 7);  // a write view reaches the file
}

TEST(RawDataFile, CopyOnWriteViewNeverReachesTheFile) {
    vtest::TempDir dir;
    const QString path = dir.file("eog.raw");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1001, '\x01'));
    f.close();

    CRawDataFile raw;
    raw.SetFile(path, platform::kOpenReadWrite, platform::PAGE_READONLY, QString());
    ASSERT_EQ(raw.MapFile(), 1);
    EXPECT_EQ(raw.GetSampleCount(), 500);
    EXPECT_EQ(raw.GetSamples()[0], 0x0101);
    raw.GetSamples()[0] = -5;
    EXPECT_EQ(raw.GetSamples()[0], -5);
    raw.Close();
    EXPECT_EQ(raw.GetSamples(), nullptr);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(1001, '\x01'));

    CRawDataFile missing;
    missing.SetFile(dir.file("none.raw"));
    EXPECT_EQ(missing.MapFile(), 0);
}

TEST(FileMapping, ProtectionsAndNames) {
    vtest::TempDir dir;
    const QString path = dir.file("a.bin");
    WriteSamples(path, {1, 2, 3});

    auto ro = platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READONLY, 0);
    ASSERT_NE(ro, nullptr);
    EXPECT_EQ(platform::MapViewOfFile(ro, platform::FILE_MAP_WRITE), nullptr);
    EXPECT_EQ(platform::MapViewOfFile(ro, platform::FILE_MAP_READ, 6), nullptr);  // past the end
    void* v = platform::MapViewOfFile(ro, platform::FILE_MAP_READ, 2, 4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(static_cast<const int16_t*>(v)[0], 2);
    EXPECT_TRUE(platform::UnmapViewOfFile(v));
    EXPECT_FALSE(platform::UnmapViewOfFile(v));

    // Read-write protection needs a writable file; a read-only mapping cannot grow it.
    EXPECT_EQ(platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READWRITE, 0), nullptr);
    EXPECT_EQ(platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READONLY, 100), nullptr);

    bool existed = true;
    auto named = platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READONLY, 0, "eog", &existed);
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(existed);
    auto again = platform::CreateFileMapping(path, platform::kOpenRead, platform::PAGE_READONLY, 0, "eog", &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(again, named);
    EXPECT_EQ(platform::OpenFileMapping("eog"), named);
    named.reset();
    again.reset();
    EXPECT_EQ(platform::OpenFileMapping("eog"), nullptr);

    const QString empty = dir.file("empty.bin");
    WriteSamples(empty, {});
    EXPECT_EQ(platform::CreateFileMapping(empty, platform::kOpenRead, platform::PAGE_READONLY, 0), nullptr);
}

TEST(ListFolder, FindsByExtensionIgnoringCase) {
    vtest::TempDir dir;
    WriteSamples(dir.file("Flow.flt"), {1});
    WriteSamples(dir.file("Pos.FLT"), {1});
    WriteSamples(dir.file("Flow.raw"), {1});
    QStringList out;
    EXPECT_EQ(ListFolder(dir.path(), "flt", out), 1);
    out.sort();
    EXPECT_EQ(out, QStringList({dir.path() + "/Flow.flt", dir.path() + "/Pos.FLT"}));
    QStringList none;
    EXPECT_EQ(ListFolder(dir.path(), "evt", none), 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(CaseFilesTest, ChannelsComeFromTheSettingsSetWhenGiven) {
    CGlobalTX41Set settings;
    ChannelInfo flow;
    flow.ID = 1;
    flow.Name = "Flow";
    flow.Samples = 100;
    ChannelInfo pos;
    pos.ID = 6;
    pos.Name = "../Pos";
    pos.Samples = 1;
    settings.m_ChannelList.m_vecChannels = {flow, pos};
    g_caseFiles.SetChannels({{9, "Other", 4}});
    g_caseFiles.SetSettingsSet(&settings);
    g_caseFiles.SetFolder(dir.path());
    ASSERT_EQ(g_caseFiles.BuildFilterFileList(), 1);
    ASSERT_EQ(g_caseFiles.GetFileList().size(), 2u);
    EXPECT_EQ(g_caseFiles.GetFileList()[0].nChannel, 1);
    EXPECT_EQ(g_caseFiles.GetFileList()[1].strPath, dir.path() + "/.._Pos.flt");  // stays in the folder
    ASSERT_EQ(g_caseFiles.OpenMappings(1, 2), 0);
    EXPECT_EQ(g_caseFiles.GetFileLength(1), 200);
    EXPECT_EQ(g_caseFiles.GetFileLength(6), 2);
    g_caseFiles.CloseMappings();
    settings.m_ChannelList.m_vecChannels.clear();
    EXPECT_EQ(g_caseFiles.BuildFilterFileList(), 0);
}
