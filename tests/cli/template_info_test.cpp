#include <gtest/gtest.h>

#include <QProcess>

#include "tests/support/temp_dir.h"

namespace {

const QString kSample = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/sample_report.rptf");

int RunInfo(const QStringList& args, QString* out, QString* err = nullptr) {
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), QStringList{"template", "info"} + args);
    if (!p.waitForFinished(60000)) return -1;
    *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err != nullptr) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

TEST(TemplateInfoCli, PrintsPaperExtentsAndPages) {
    QString out;
    ASSERT_EQ(RunInfo({kSample}, &out), 0);
    EXPECT_TRUE(out.contains("paper: type 0, direction 0, 210.0 x 297.1 mm")) << out.toStdString();
    EXPECT_TRUE(out.contains("page extent: 794 x 1123 px"));
    EXPECT_TRUE(out.contains("document extent: 814 x 2276 px"));
    EXPECT_TRUE(out.contains("pages: 2"));
    EXPECT_TRUE(out.contains("page 1: id 1, 2 control(s)"));
    EXPECT_TRUE(out.contains("grid id 5 at 20.0, 30.0 size 80.0 x 16.0 mm, 2 row(s) x 2 column(s), 4 cell(s)"));
    EXPECT_TRUE(out.contains("page 2: id 2, 1 control(s)"));
}

TEST(TemplateInfoCli, TheFilterKeepsListedPagesAndControls) {
    QString out;
    ASSERT_EQ(RunInfo({kSample, "--filter", "2"}, &out), 0);
    EXPECT_TRUE(out.contains("pages: 1"));
    EXPECT_TRUE(out.contains("page 1: id 2, 1 control(s)"));
    // Controls listed: only those load, and the flow closes the gap from the top margin.
    ASSERT_EQ(RunInfo({kSample, "--filter", "1,7"}, &out), 0);
    EXPECT_TRUE(out.contains("page 1: id 1, 1 control(s)"));
    EXPECT_TRUE(out.contains("chart id 7 at 20.0, 15.0"));
}

TEST(TemplateInfoCli, FailuresSayWhat) {
    vtest::TempDir dir;
    QString out, err;
    EXPECT_EQ(RunInfo({dir.file("missing.rptf")}, &out, &err), 1);
    EXPECT_TRUE(err.contains("cannot open"));
    EXPECT_EQ(RunInfo({kSample, "--filter", "x,1"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("--filter"));
    EXPECT_EQ(RunInfo({}, &out, &err), 2);
}

}  // namespace
