// The one save helper: whole new file or the old one kept, with the reason,
// on a real full device; temporaries of killed saves are recognised.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/safe_save.h"
#include "tests/support/small_device.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Others(const QString& folder, const QStringList& known) {
    QStringList out = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& k : known) out.removeAll(k);
    return out;
}

}  // namespace

TEST(SafeSave, ReplacesWholeKeepsPermissionsAndLeavesNothingBeside) {
    vtest::TempDir dir;
    const QString target = dir.file("all.evt");
    Put(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    QString error;
    // Larger than the buffer, in pieces, then small: every path of Write.
    platform::SafeSave save(target);
    ASSERT_TRUE(save.Open());
    const QByteArray big(200 * 1024, 'b');
    ASSERT_TRUE(save.Write(QByteArray("head")));
    ASSERT_TRUE(save.Write(big));
    ASSERT_TRUE(save.Write(QByteArray("tail")));
    EXPECT_EQ(Bytes(target), "old");  // nothing in place before the commit
    ASSERT_TRUE(save.Commit()) << save.Error().toStdString();
    EXPECT_EQ(Bytes(target), "head" + big + "tail");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(Others(dir.path(), {"all.evt"}).isEmpty());

    // A cancelled save (or one dropped unfinished) leaves the old file.
    {
        platform::SafeSave dropped(target);
        ASSERT_TRUE(dropped.Open());
        dropped.Write(QByteArray("half"));
    }
    EXPECT_EQ(Bytes(target), "head" + big + "tail");
    EXPECT_TRUE(Others(dir.path(), {"all.evt"}).isEmpty());

    // A missing folder names the file and the reason.
    EXPECT_FALSE(platform::SaveWholeFile(dir.file("no/such/file"), "x", &error));
    EXPECT_TRUE(error.contains("the folder does not exist")) << error.toStdString();
}

// Every size around the device's end: the save succeeds whole or fails with
// the old file intact and "no space left on the device"; never an empty or
// cut file, never a temporary left behind.
TEST(SafeSave, OnAFullDeviceTheOldFileIsKeptAndTheReasonNamed) {
    vtest::TempDir dir;
    vtest::SmallDevice device(dir.file("dev"), 256 * 1024);
    if (!device.Mounted()) {
        // No tmpfs without root: the helper's fault hook stands in for the device.
        const QString target = dir.file("SysSetting.ini");
        Put(target, "[old]\r\n");
        for (const qint64 at : {0, 1, 4095, 70000}) {
            platform::SetSaveFaultForTests(at, ENOSPC);
            QString error;
            EXPECT_FALSE(platform::SaveWholeFile(target, QByteArray(100000, 'n'), &error));
            platform::SetSaveFaultForTests(-1, 0);
            EXPECT_EQ(Bytes(target), "[old]\r\n");
            EXPECT_TRUE(error.contains("no space left on the device; the old file is kept")) << error.toStdString();
        }
        EXPECT_TRUE(Others(dir.path(), {"SysSetting.ini"}).isEmpty());
        return;
    }
    const QString target = device.file("SysSetting.ini");
    const QByteArray old = "[old]\r\nkey=value\r\n";
    for (const qint64 size : {100, 5000, 16 * 1024 - 1, 16 * 1024 + 1, 70000}) {
        for (const qint64 leave : {0, 4096, 8192, 65536}) {
            device.Unfill();
            Put(target, old);
            device.Fill(leave);
            const QByteArray next(size, 'n');
            QString error;
            const bool saved = platform::SaveWholeFile(target, next, &error);
            if (saved) {
                EXPECT_EQ(Bytes(target), next) << size << " " << leave;
            } else {
                EXPECT_EQ(Bytes(target), old) << size << " " << leave;
                EXPECT_TRUE(error.contains(target)) << error.toStdString();
                EXPECT_TRUE(error.contains("no space left on the device; the old file is kept")) << error.toStdString();
            }
            if (leave == 0) {
                EXPECT_FALSE(saved) << size;
            }
            EXPECT_TRUE(Others(device.path(), {"SysSetting.ini", "filler"}).isEmpty()) << size << " " << leave;
        }
    }
}

TEST(SafeSave, ALinkAtTheTargetIsReplacedNotWrittenThrough) {
    vtest::TempDir dir;
    QDir().mkpath(dir.file("export"));
    const QString outside = dir.file("outside.txt");
    Put(outside, "precious");
    const QString target = dir.file("export/recording.dt");
    ASSERT_TRUE(QFile::link(outside, target));
    ASSERT_TRUE(platform::SaveWholeFile(target, "recording"));
    EXPECT_EQ(Bytes(outside), "precious");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(Bytes(target), "recording");

    // Exclusive saves never replace anything, a link included.
    const QString planted = dir.file("export/planted");
    ASSERT_TRUE(QFile::link(outside, planted));
    platform::SafeSave::Options exclusive;
    exclusive.exclusive = true;
    platform::SafeSave save(planted, exclusive);
    EXPECT_FALSE(save.Open() && save.Write(QByteArray("x")) && save.Commit());
    EXPECT_TRUE(save.Error().contains("exists already")) << save.Error().toStdString();
    EXPECT_EQ(Bytes(outside), "precious");

    EXPECT_TRUE(platform::ResolvesInside(dir.file("export/recording.dt"), dir.file("export")));
    EXPECT_FALSE(platform::ResolvesInside(planted, dir.file("export")));
}

TEST(SafeSave, TemporariesOfEndedSavesAreClearedOthersKept) {
    vtest::TempDir dir;
    QDir().mkpath(dir.file("res"));
    // A process that has surely ended: a child that exited.
    QProcess child;
    child.start("/bin/true", {});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 dead = child.processId();
    ASSERT_TRUE(child.waitForFinished());
    const QString live = QString::number(::getpid());
    const QString parent = QString::number(::getppid());
    struct Case {
        QString name;
        bool removed;
    } cases[] = {
        {"res/all.evt", false},
        {"res/all.evt.aB3dE9", true},  // an older save's "<name>.XXXXXX"
        {"res/all.evt.backup", false},  // a word, not random letters
        {"res/other.res.Zz9Yy8", false},  // no "other.res" beside it
        {QStringLiteral("res/all.evt.%1.3.part").arg(dead), true},
        {QStringLiteral("res/all.evt.%1.3.part").arg(live), false},  // this process may still be saving
        {QStringLiteral("sysconfig.xml.%1.1.part").arg(parent), false},
        {"Report.xlsx.part", true},
        {"sysconfig.xml", false},
    };
    for (const Case& c : cases) Put(dir.file(c.name), "x");
    // A link is never followed nor removed.
    ASSERT_TRUE(QFile::link(dir.file("sysconfig.xml"), dir.file("res/link.part")));
    const QStringList removed = platform::RemoveSaveTemporaries(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.file(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file("res/link.part")).isSymLink());
    EXPECT_EQ(removed.size(), 3);
}
