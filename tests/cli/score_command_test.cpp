#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cmath>

#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

int Cli(const QStringList& args, const QString& home, QString* out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTORIX_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    if (!p.waitForFinished(120000)) return -1;
    *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

double Figure(const QString& text, const QString& line, const QString& name) {
    const QRegularExpression re(QStringLiteral("^%1 .*\\b%2 ([0-9.]+)").arg(line, name), QRegularExpression::MultilineOption);
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// A processed generator case scores as the analyses promise; the command
// prints every figure.
TEST(ScoreCommand, ProcessedCaseScoresAgainstItsTruth) {
    vtest::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file("home")));
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.5;
    plan.seed = 21;
    plan.noise = true;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString caseFolder = dir.file("case");
    ASSERT_TRUE(QDir().mkpath(caseFolder));
    ASSERT_TRUE(fixtures::WriteDt(night, caseFolder + "/GET_WAVE.dt"));
    ASSERT_TRUE(fixtures::WriteGroundTruth(night, dir.file("truth.csv")));

    QString out;
    ASSERT_EQ(Cli({"process", caseFolder}, dir.file("home"), &out), 0) << qPrintable(out);
    ASSERT_EQ(Cli({"score", caseFolder, dir.file("truth.csv")}, dir.file("home"), &out), 0) << qPrintable(out);
    for (const char* name : {"apnea", "hypopnea", "desaturation"}) {
        EXPECT_GE(Figure(out, name, "sensitivity"), 0.9) << qPrintable(out);
        EXPECT_GE(Figure(out, name, "ppv"), 0.9) << qPrintable(out);
    }
    EXPECT_GT(Figure(out, "AHI", "truth"), 0) << qPrintable(out);
    EXPECT_LE(std::fabs(Figure(out, "AHI", "error")), 0.1) << qPrintable(out);
    EXPECT_GE(Figure(out, "ODI", "detected"), 0) << qPrintable(out);

    // Without the desaturation rule every airflow reduction is a hypopnea.
    ASSERT_EQ(Cli({"score", caseFolder, dir.file("truth.csv"), "--hypopnea-desat", "0"}, dir.file("home"), &out), 0);
    EXPECT_TRUE(out.startsWith("hypopnea needs desaturation 0")) << qPrintable(out);

    EXPECT_NE(Cli({"score", caseFolder}, dir.file("home"), &out), 0);
    EXPECT_NE(Cli({"score", dir.file("nothing"), dir.file("truth.csv")}, dir.file("home"), &out), 0);
    EXPECT_TRUE(out.contains("cannot read")) << qPrintable(out);
}

}  // namespace
