#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/replace_file.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The new file takes the old one's place and permissions, a reader of the old
// one keeps reading it, and nothing but the file is left in the folder.
TEST(ReplaceFile, TheNewFileTakesThePlaceAndTheOldOneStaysReadable) {
    vtest::TempDir dir;
    const QString path = dir.file("Flow.flt");
    ASSERT_TRUE(platform::WriteFileReplacing(path, "old", 3));
    ::chmod(QFile::encodeName(path).constData(), 0640);
    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    const QByteArray text(100000, 'n');
    QString error;
    ASSERT_TRUE(platform::WriteFileReplacing(path, text.constData(), text.size(), &error)) << error.toStdString();
    platform::WaitForReplacedFiles();
    EXPECT_EQ(ReadAll(path), text);
    EXPECT_EQ(reader.readAll(), QByteArray("old"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Flow.flt"});

    // A renamed part over a path that did not exist.
    const QString part = dir.file("SpO2.flt.part");
    ASSERT_TRUE(platform::WriteFileReplacing(part, "p", 1));
    EXPECT_TRUE(platform::ReplaceFile(part, dir.file("SpO2.flt")));
    EXPECT_EQ(ReadAll(dir.file("SpO2.flt")), QByteArray("p"));
    EXPECT_FALSE(QFile::exists(part));
}

TEST(ReplaceFile, FailuresSayWhyAndLeaveNoPart) {
    vtest::TempDir dir;
    QString error;
    EXPECT_FALSE(platform::WriteFileReplacing(dir.file("missing/x.res"), "x", 1, &error));
    EXPECT_TRUE(error.contains("missing/x.res")) << error.toStdString();
    EXPECT_FALSE(platform::ReplaceFile(dir.file("none.part"), dir.file("x.flt")));
    // A folder where the file goes stays as it was.
    ASSERT_TRUE(QDir().mkpath(dir.file("Thorax.flt/inside")));
    EXPECT_FALSE(platform::WriteFileReplacing(dir.file("Thorax.flt"), "t", 1, &error));
    EXPECT_TRUE(QFileInfo(dir.file("Thorax.flt/inside")).isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}
