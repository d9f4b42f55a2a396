#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "cases/edf_to_raw_converter.h"
#include "platform/fs/file_mapping.h"
#include "tests/cases/edf_sample_test.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessMessageHandler([this](const QString& text) { messages << text; });
        g_pCancelFlag = nullptr;
        ASSERT_TRUE(QDir().mkpath(dir.file("raw")));
    }
    void TearDown() override {
        SetProcessMessageHandler(nullptr);
        g_pCancelFlag = nullptr;
    }
    QStringList Leftovers() const {
        return QDir(dir.file("raw")).entryList({"*.part"}, QDir::Files);
    }
    vtest::TempDir dir;
    QStringList messages;
};

}  // namespace

TEST_F(ConverterTest, SplitsEachSignalIntoItsOwnFile) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"  Flow ", 10}, {"Body Pos", 5}}, 3));
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_EQ(g_nProcessProgress.load(), 100);

    const QByteArray flow = ReadAll(dir.file("raw/Flow.raw"));
    const QByteArray pos = ReadAll(dir.file("raw/Body Pos.raw"));
    ASSERT_EQ(flow.size(), 60);
    ASSERT_EQ(pos.size(), 30);
    const auto* p = reinterpret_cast<const int16_t*>(pos.constData());
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p[r * 5 + i], vtest::DefaultSample(1, r, i));
    EXPECT_TRUE(Leftovers().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ConverterTest, CompleteFilesAreReusedAndShortOnesRedone) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 10}, {"SpO2", 1}}, 4));
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);

    // Mark the flow file (same length): a second run must not rewrite it.
    {
        QFile f(dir.file("raw/Flow.raw"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("MARK");
    }
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_TRUE(ReadAll(dir.file("raw/Flow.raw")).startsWith("MARK"));

    // A short file (as an old cancelled run left it) makes every file redone.
    {
        QFile f(dir.file("raw/SpO2.raw"));
        ASSERT_TRUE(f.resize(2));
    }
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_FALSE(ReadAll(dir.file("raw/Flow.raw")).startsWith("MARK"));
    EXPECT_EQ(QFileInfo(dir.file("raw/SpO2.raw")).size(), 8);

    // So does a missing one.
    QFile::remove(dir.file("raw/SpO2.raw"));
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_EQ(QFileInfo(dir.file("raw/SpO2.raw")).size(), 8);
}

TEST_F(ConverterTest, CancelLeavesNothingALaterRunTrusts) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 10}, {"SpO2", 1}}, 50));
    std::atomic<int> cancel{1};
    g_pCancelFlag = &cancel;
    CEdfToRawConverter c;
    EXPECT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_LT(g_nProcessProgress.load(), 100);
    EXPECT_FALSE(QFile::exists(dir.file("raw/Flow.raw")));
    EXPECT_FALSE(QFile::exists(dir.file("raw/SpO2.raw")));
    EXPECT_TRUE(Leftovers().isEmpty());

    cancel = 0;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_EQ(QFileInfo(dir.file("raw/Flow.raw")).size(), 50 * 10 * 2);
}

TEST_F(ConverterTest, OneRecordGoesStraightToHundred) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 10}}, 1));
    g_nProcessProgress = 55;
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_EQ(g_nProcessProgress.load(), 100);
}

TEST_F(ConverterTest, UnreadableRecordingsFailWithAMessage) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* message;
    } cases[] = {
        {"missing", [](const QString&) {}, "Read edf head record return false"},
        {"no records", [](const QString& p) { ASSERT_TRUE(vtest::WriteEdf(p, {{"Flow", 10}}, 0)); },
         "block size is <=0"},
        {"no signals",
         [](const QString& p) {
             EDF_HEAD h;
             h.SetField(edf::kSignalCount, "0");
             h.SetField(edf::kRecordCount, "5");
             CEdfFile f;
             ASSERT_TRUE(f.WriteHeader(p, &h));
         },
         "channel size is <=0"},
        {"zero duration", [](const QString& p) { ASSERT_TRUE(vtest::WriteEdf(p, {{"Flow", 10}}, 2, vtest::DefaultSample, false, 0)); },
         "duration"},
        {"cut short",
         [](const QString& p) {
             ASSERT_TRUE(vtest::WriteEdf(p, {{"Flow", 10}}, 3));
             QFile f(p);
             ASSERT_TRUE(f.resize(f.size() - 7));
         },
         "damaged"},
    };
    for (const auto& c : cases) {
        messages.clear();
        const QString rec = dir.file(QString("%1.dt").arg(c.name));
        c.make(rec);
        CEdfToRawConverter conv;
        EXPECT_EQ(conv.Convert(rec, dir.file("raw"), "raw"), 0) << c.name;
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages[0].contains(c.message)) << c.name << ": " << messages[0].toStdString();
        EXPECT_TRUE(QDir(dir.file("raw")).entryList(QDir::Files).isEmpty()) << c.name;
    }
}

TEST_F(ConverterTest, HostileLabelsStayInsideTheFolder) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"../evil", 2}, {"..", 2}, {"../evil", 2}}, 2));
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "raw"), 1);
    EXPECT_FALSE(QFile::exists(dir.file("evil.raw")));
    EXPECT_EQ(QDir(dir.file("raw")).entryList(QDir::Files | QDir::Hidden), QStringList({".._evil.raw", "__.raw"}));
}

TEST_F(ConverterTest, RedoingAMappedFileLeavesTheLiveViewIntact) {
    const QString rec = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 4}}, 2));
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "flt"), 1);
    auto m = platform::CreateFileMapping(dir.file("raw/Flow.flt"), platform::kOpenReadWrite, platform::PAGE_READWRITE, 0);
    ASSERT_NE(m, nullptr);
    const auto* view = static_cast<const int16_t*>(platform::MapViewOfFile(m, platform::FILE_MAP_READ));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 4}}, 3, [](int, int64_t, int) { return int16_t(-1); }));
    ASSERT_EQ(c.Convert(rec, dir.file("raw"), "flt"), 1);
    EXPECT_EQ(view[7], vtest::DefaultSample(0, 1, 3));  // old contents, no fault
    EXPECT_EQ(QFileInfo(dir.file("raw/Flow.flt")).size(), 24);
    platform::UnmapViewOfFile(view);
}

TEST(Folders, MakeDirectoryMakesParentsAndReportsExisting) {
    vtest::TempDir dir;
    EXPECT_EQ(MakeDirectory(""), 0);
    EXPECT_EQ(MakeDirectory(dir.file("a/b/c/")), 1);
    EXPECT_TRUE(FolderExists(dir.file("a/b/c")));
    EXPECT_TRUE(FolderExists(dir.file("a/b/")));
    EXPECT_EQ(MakeDirectory(dir.file("a/b")), 1);
    EXPECT_FALSE(FolderExists(""));
    QFile f(dir.file("plain"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(FolderExists(dir.file("plain")));
    EXPECT_EQ(MakeDirectory(dir.file("plain/sub")), 0);
}

namespace {

// Checks, at every call, that the files hold what the split announces.
class CheckingListener : public SplitListener {
public:
    bool Begin(const std::vector<ChannelFileTarget>& targets, const std::vector<QString>& files) override {
        m_targets = targets;
        m_files = files;
        return true;
    }
    bool Written(int64_t records) override {
        EXPECT_GT(records, m_records);
        m_records = records;
        ++m_calls;
        for (size_t i = 0; i < m_files.size(); ++i) {
            const QByteArray bytes = ReadAll(m_files[i]);
            const int per = static_cast<int>(m_targets[i].bytes / 2 / m_total);
            EXPECT_GE(bytes.size(), 2 * per * records) << m_files[i].toStdString();
            if (bytes.size() < 2 * per * records) continue;
            const auto* p = reinterpret_cast<const int16_t*>(bytes.constData());
            EXPECT_EQ(p[per * records - 1], vtest::DefaultSample(m_targets[i].signal, records - 1, per - 1));
        }
        return m_calls != m_failAt;
    }
    std::vector<ChannelFileTarget> m_targets;
    std::vector<QString> m_files;
    int64_t m_records = 0;
    int64_t m_total = 1;
    int m_calls = 0;
    int m_failAt = -1;
};

}  // namespace

// Takes the samples from memory: checks that each target's parts come in
// order and hold the target's samples, while several targets are gathered at
// once.
class MemoryListener : public SplitListener {
public:
    bool TakesSamples() const override { return true; }
    bool Begin(const std::vector<ChannelFileTarget>& targets, const std::vector<QString>&) override {
        m_targets = targets;
        m_next.assign(targets.size(), 0);
        return true;
    }
    bool Gathered(size_t target, int64_t first, int64_t records, std::shared_ptr<const int16_t[]> samples) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_LT(target, m_targets.size());
        if (target >= m_targets.size()) return false;
        EXPECT_EQ(first, m_next[target]) << "target " << target;
        const int per = static_cast<int>(m_targets[target].bytes / 2 / m_total);
        for (int64_t r = 0; r < records; ++r)
            for (int k = 0; k < per; k += per - 1 > 0 ? per - 1 : 1)
                if (samples[static_cast<size_t>(r * per + k)] != vtest::DefaultSample(m_targets[target].signal, first + r, k))
                    ++m_wrong;
        m_next[target] = first + records;
        return ++m_parts != m_failAt;
    }
    bool Written(int64_t records) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int64_t next : m_next) EXPECT_EQ(next, records);  // told after every part
        m_written = records;
        return true;
    }
    std::mutex m_mutex;
    std::vector<ChannelFileTarget> m_targets;
    std::vector<int64_t> m_next;
    int64_t m_total = 1, m_written = 0;
    int m_parts = 0, m_failAt = -1, m_wrong = 0;
};

TEST_F(ConverterTest, SamplesInMemoryComeInOrderForEveryTarget) {
    const QString rec = dir.file("GET_WAVE.dt");
    const int64_t records = 4000;  // several blocks, more than the split holds at once
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 100}, {"Thorax", 25}, {"SpO2", 1}, {"Snore", 200}, {"Pos", 1}}, records));
    CEdfFile edf;
    ASSERT_TRUE(edf.Open(rec));
    MemoryListener listener;
    listener.m_total = records;
    ProcessJob job;
    CEdfToRawConverter c;
    ASSERT_EQ(c.Split(edf, dir.file("raw"), "raw", job, &listener), 1);
    EXPECT_EQ(listener.m_written, records);
    EXPECT_EQ(listener.m_wrong, 0);
    EXPECT_GT(listener.m_parts, 5 * 4);
    ASSERT_EQ(c.CompleteFiles(), 1);
    const QByteArray snore = ReadAll(dir.file("raw/Snore.raw"));
    ASSERT_EQ(snore.size(), 2 * 200 * records);
    const auto* p = reinterpret_cast<const int16_t*>(snore.constData());
    EXPECT_EQ(p[200 * (records - 1) + 199], vtest::DefaultSample(3, records - 1, 199));
    EXPECT_TRUE(Leftovers().isEmpty());

    // A part refused stops the split: a failure, and no file is left.
    QDir(dir.file("raw")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir.file("raw")));
    MemoryListener refusing;
    refusing.m_total = records;
    refusing.m_failAt = 7;
    EXPECT_EQ(c.Split(edf, dir.file("raw"), "raw", job, &refusing), 0);
    EXPECT_EQ(c.CompleteFiles(), 1);  // nothing left to complete
    EXPECT_EQ(refusing.m_written, 0);
    EXPECT_TRUE(Leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("raw/Flow.raw")));
}

// A split tells how far it has written, block by block, so the next step can
// read the files while it goes on; a listener that stops it fails the split.
TEST_F(ConverterTest, ListenerLearnsHowFarTheFilesAreWritten) {
    const QString rec = dir.file("GET_WAVE.dt");
    const int64_t records = 3000;  // about three blocks of a megabyte
    ASSERT_TRUE(vtest::WriteEdf(rec, {{"Flow", 400}, {"SpO2", 100}}, records));
    CEdfFile edf;
    ASSERT_TRUE(edf.Open(rec));
    CheckingListener listener;
    listener.m_total = records;
    ProcessJob job;
    CEdfToRawConverter c;
    ASSERT_EQ(c.Convert(edf, dir.file("raw"), "raw", job, &listener), 1);
    EXPECT_GT(listener.m_calls, 1);
    EXPECT_EQ(listener.m_records, records);
    ASSERT_EQ(listener.m_files.size(), 2u);
    EXPECT_TRUE(listener.m_files[0].endsWith(".part"));
    EXPECT_EQ(QFileInfo(dir.file("raw/Flow.raw")).size(), 2 * 400 * records);

    // Complete files are kept: the listener gets them, all records at once.
    CheckingListener again;
    again.m_total = records;
    ASSERT_EQ(c.Convert(edf, dir.file("raw"), "raw", job, &again), 1);
    EXPECT_EQ(again.m_calls, 1);
    EXPECT_EQ(again.m_files[0], dir.file("raw/Flow.raw"));

    // Stopped by the listener after the first block: a failure, nothing left.
    QDir(dir.file("raw")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir.file("raw")));
    CheckingListener failing;
    failing.m_total = records;
    failing.m_failAt = 1;
    EXPECT_EQ(c.Convert(edf, dir.file("raw"), "raw", job, &failing), 0);
    EXPECT_TRUE(Leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("raw/Flow.raw")));
}
