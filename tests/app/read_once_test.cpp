#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

#include "app/read_once.h"
#include "app/xml_file.h"
#include "tests/support/temp_dir.h"

namespace {

void WriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Sets the file's modification time back, so that it looks unchanged.
void SetMtime(const QString& path, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QString ValueOf(const QString& path) {
    XmlFile file;
    if (!file.Load(path)) return QStringLiteral("<unread>");
    return QString::fromUtf8(file.Root()->Attribute("v"));
}

}  // namespace

// Inside a scope a settings file is parsed once; a file replaced or saved
// since is read again, and outside any scope every load reads the file.
TEST(ReadOnce, SettingsFileParsedOnceInAScope) {
    vtest::TempDir dir;
    const QString path = dir.file("sysconfig.xml");
    WriteInPlace(path, "<r v=\"1\" />");
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &first), 0);
    {
        const ReadOnceScope scope;
        EXPECT_NE(read_once::Generation(), 0u);
        EXPECT_EQ(ValueOf(path), "1");
        // The same bytes' length written in place, its time put back: the
        // first parse of the run holds.
        WriteInPlace(path, "<r v=\"2\" />");
        SetMtime(path, first.st_mtim);
        EXPECT_EQ(ValueOf(path), "1");
        {
            const ReadOnceScope inner;  // nested: the same run
            EXPECT_EQ(ValueOf(path), "1");
        }
        EXPECT_EQ(ValueOf(path), "1");

        // Replaced (a new file under the name): read again.
        const QString other = dir.file("new.xml");
        WriteInPlace(other, "<r v=\"3\" />");
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(other, path));
        EXPECT_EQ(ValueOf(path), "3");

        // Saved through XmlFile: the saved document is what the next load gets.
        XmlFile file;
        ASSERT_TRUE(file.Load(path));
        file.Root()->SetAttribute("v", "4");
        ASSERT_TRUE(file.Save());
        EXPECT_EQ(ValueOf(path), "4");
    }
    EXPECT_EQ(read_once::Generation(), 0u);
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
    WriteInPlace(path, "<r v=\"5\" />");
    SetMtime(path, now.st_mtim);
    EXPECT_EQ(ValueOf(path), "5");
    // A new scope starts from the file.
    const ReadOnceScope again;
    EXPECT_EQ(ValueOf(path), "5");
}
