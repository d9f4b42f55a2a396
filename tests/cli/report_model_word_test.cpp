// The report commands settle a case's model word as the case window and
// `process` do, from the recording's channels: a QEL320 or PSG case imported
// into a program folder reports and prints as its model without --model.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStandardPaths>

#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"

namespace {

struct ModelCase {
    const char* model;
    fixtures::SourceKind kind;
    bool reportHost;  // its report goes to the report host (Rpt.res); else the model is named
};

}  // namespace

TEST(ReportModelWord, ReportCommandsSettleTheModelWithoutBeingTold) {
    const ModelCase cases[] = {
        {"QEL320", fixtures::SourceKind::Bin, true},
        {"PSG", fixtures::SourceKind::Dt, false},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        vtest::TempDir dir;
        const QString home = dir.file("home");
        StageHome(home);
        fixtures::NightPlan plan;
        plan.model = QLatin1String(c.model);
        plan.kind = c.kind;
        plan.hours = 0.5;
        plan.seed = 4903;
        const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file("card"));
        ASSERT_FALSE(card.isEmpty());
        const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card, "--model", c.model});
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
        // Nothing names the model from here on.
        const vtest::CliResult processed = vtest::RunCli({"process", folder, "--home", home});
        ASSERT_EQ(processed.code, 0) << processed.err.toStdString();
        EXPECT_TRUE(processed.out.contains(QStringLiteral("(model %1)").arg(c.model))) << processed.out.toStdString();

        const vtest::CliResult results = vtest::RunCli({"report", "results", folder, "--home", home});
        if (c.reportHost) {
            EXPECT_EQ(results.code, 0) << results.err.toStdString();
            EXPECT_TRUE(results.out.contains(QLatin1String("Rpt.res"))) << results.out.toStdString();
        } else if (results.code != 0) {
            // As the case window says it: no report of its own for that model.
            EXPECT_TRUE(results.err.contains(QStringLiteral("\"%1\"").arg(c.model))) << results.err.toStdString();
        }
        // A TX41 road would have written its result cache instead.
        EXPECT_FALSE(results.out.contains(QLatin1String("tx41"), Qt::CaseInsensitive)) << results.out.toStdString();

        const QString pdf = dir.file("out/report.pdf");
        const vtest::CliResult printed = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--home", home});
        ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
        ASSERT_TRUE(QFileInfo(pdf).size() > 0);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) continue;
        // The QEL report's three pages (the TX41 report has two).
        EXPECT_TRUE(vtest::PopplerOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\b")));
        EXPECT_TRUE(vtest::PdfText(pdf, 1).contains(QStringLiteral("AHI"))) << vtest::PdfText(pdf, 1).toStdString();
    }
}
