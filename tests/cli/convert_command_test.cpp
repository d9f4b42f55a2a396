// vantorix-fixture and vantorix-cli convert from the command line, with the
// shipped channel settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/cases/import_test_helpers.h"
#include "tests/support/temp_dir.h"

namespace {

int RunTool(const QString& tool, const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/") + tool, args);
    if (!p.waitForFinished(60000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(ImportCommandLine, FixtureCardConvertsWithTheShippedSettings) {
    vtest::TempDir dir;
    QDir().mkpath(dir.file("home/config"));
    ASSERT_TRUE(QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", dir.file("home/config/sysconfig.xml")));
    QString text;
    ASSERT_EQ(RunTool("vantorix-fixture", {"--model", "TX41", "--hours", "0.05", "--seed", "4", dir.file("card")}, &text), 0)
        << text.toStdString();
    const QString source = text.trimmed();
    ASSERT_TRUE(QFile::exists(source)) << text.toStdString();
    ASSERT_EQ(RunTool("vantorix-cli", {"convert", "--model", "TX41", "--home", dir.file("home"), source, dir.file("out.dt")},
                  &text),
              0)
        << text.toStdString();
    EXPECT_TRUE(text.contains("4 signals, 180 data records")) << text.toStdString();

    fixtures::NightPlan plan;
    plan.model = "TX41";
    plan.hours = 0.05;
    plan.seed = 4;
    const fixtures::Night night = fixtures::Generate(plan);
    itest::ExpectSampleExact(dir.file("out.dt"), itest::AllChannels(night), night.seconds);
    // The shipped settings and the card agree on the labels.
    CEdfFile edf;
    ASSERT_EQ(edf.Open(dir.file("out.dt")), 1);
    EXPECT_EQ(edf.Header().GetSignalLabel(3).trimmed(), "Pos");

    // A model without a BIN format or channel list fails with a reason and leaves nothing.
    EXPECT_EQ(RunTool("vantorix-cli", {"convert", "--model", "QEL320", "--home", dir.file("home"), source,
                                   dir.file("q.dt")},
                  &text),
              1);
    EXPECT_TRUE(text.contains("conversion failed")) << text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("q.dt")));
    EXPECT_EQ(RunTool("vantorix-cli", {"convert", "--model", "NOPE", source, dir.file("n.dt")}, &text), 1);
    EXPECT_EQ(RunTool("vantorix-cli", {"convert", source}, &text), 2);
}

TEST(ImportCommandLine, EveryBinModelConvertsOnTheShippedSettings) {
    const struct {
        const char* model;
        const char* summary;
    } cases[] = {{"QEL310", "7 signals"}, {"QEL320", "9 signals"}};
    for (const auto& c : cases) {
        vtest::TempDir dir;
        QDir().mkpath(dir.file("home/config"));
        ASSERT_TRUE(QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", dir.file("home/config/sysconfig.xml")));
        QString text;
        ASSERT_EQ(RunTool("vantorix-fixture", {"--model", c.model, "--hours", "0.02", "--seed", "9", dir.file("card")},
                          &text),
                  0)
            << c.model << ": " << text.toStdString();
        const QString source = text.trimmed();
        ASSERT_TRUE(QFile::exists(source)) << text.toStdString();
        ASSERT_EQ(RunTool("vantorix-cli",
                          {"convert", "--model", c.model, "--home", dir.file("home"), source, dir.file("out.dt")}, &text),
                  0)
            << c.model << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.summary)) << c.model << ": " << text.toStdString();
        EXPECT_TRUE(QFile::exists(dir.file("out.dt")));
    }
}
