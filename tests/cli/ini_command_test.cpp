#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

using cfgtest::ReadAll;
using cfgtest::WriteAll;

TEST(IniCli, SetGetRoundTripsCjkAndUtf16) {
    vtest::TempDir dir;
    const QString cli = QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli");
    const QString path = dir.file("u16.ini");
    QByteArray bytes("\xFF\xFE", 2);
    const QString content = "[s]\r\nk=1\r\n";
    bytes.append(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    WriteAll(path, bytes);
    const QString value = QString::fromUtf8("张三 医生");
    QProcess set;
    set.start(cli, {"ini", "set", path, "s", "name", value});
    ASSERT_TRUE(set.waitForFinished(30000));
    EXPECT_EQ(set.exitCode(), 0);
    QProcess get;
    get.start(cli, {"ini", "get", path, "S", "NAME"});
    ASSERT_TRUE(get.waitForFinished(30000));
    EXPECT_EQ(get.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(get.readAllStandardOutput()).trimmed(), value);
    EXPECT_TRUE(ReadAll(path).startsWith("\xFF\xFE"));
}

// What a hostile tester tried: a set leaves undecodable bytes elsewhere as
// they were, a key or section with a line break is refused, a get creates
// nothing.
TEST(IniCli, SetTouchesOnlyItsEntryAndGetCreatesNothing) {
    vtest::TempDir dir;
    const QString cli = QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli");
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(cli, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode();
    };
    const QString path = dir.file("a.ini");
    WriteAll(path, "[s]\r\nname=\xC0\xFF bad\r\nk=1\r\n");
    EXPECT_EQ(run({"ini", "set", path, "s", "k", "2"}), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("[s]\r\nname=\xC0\xFF bad\r\nk=2\r\n"));
    for (const QStringList& bad : {QStringList{"s", "k\n[x]\ny", "v"}, QStringList{"s]\r\n[t", "k", "v"}}) {
        EXPECT_NE(run(QStringList{"ini", "set", path} + bad), 0);
        EXPECT_EQ(ReadAll(path), QByteArray("[s]\r\nname=\xC0\xFF bad\r\nk=2\r\n"));
    }
    EXPECT_EQ(run({"ini", "get", dir.file("missing.ini"), "s", "k"}), 0);
    EXPECT_FALSE(QFile::exists(dir.file("missing.ini")));
}
