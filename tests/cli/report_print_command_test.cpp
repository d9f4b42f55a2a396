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
