// vantorix-cli report print: what it refuses, and says why.

#include <gtest/gtest.h>

#include <QFile>

#include "tests/cli/staged_home.h"

TEST(ReportPrintCli, RefusesAMissingCaseOrArgumentsWithAReasonAndWritesNothing) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    const QString pdf = dir.file("out/report.pdf");

    const vtest::CliResult missing =
        vtest::RunCli({"report", "print", dir.file("no-such-case"), "--pdf", pdf, "--home", home});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("no such folder")) << missing.err.toStdString();

    QDir().mkpath(dir.file("empty-case"));
    const vtest::CliResult empty = vtest::RunCli({"report", "print", dir.file("empty-case"), "--pdf", pdf, "--home", home});
    EXPECT_EQ(empty.code, 1);
    EXPECT_TRUE(empty.err.contains("no recording")) << empty.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    for (const QStringList& args : {QStringList{"report", "print", dir.file("empty-case")},
                                    QStringList{"report", "print", "--pdf", pdf},
                                    QStringList{"report", "print", dir.file("empty-case"), "--pdf"}}) {
        const vtest::CliResult r = vtest::RunCli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("report print CASE_FOLDER --pdf OUT.pdf")) << r.err.toStdString();
    }
}

TEST(ReportPrintCli, RefusesAProgramFolderThatWouldLeaveThePagesWithoutCaptions) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    // A night too short for any event: quick to import and process.
    const QString folder = ProcessedFixtureCase(dir, home, QStringLiteral("TX41"), 0.03, 4101);
    ASSERT_FALSE(folder.isEmpty());
    const QString pdf = dir.file("out/report.pdf");
    const vtest::CliResult printed = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--home", home});
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    ASSERT_TRUE(QFile::remove(pdf));

    ASSERT_TRUE(QFile::remove(home + "/language/English.lng"));
    const struct {
        QString home;
        const char* reason;
    } cases[] = {
        {dir.file("no-such-home"), "no such program folder"},
        {home, "language file is missing"},
    };
    for (const auto& c : cases) {
        const vtest::CliResult r = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--home", c.home});
        EXPECT_EQ(r.code, 1) << c.reason;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.reason;
    }
}
