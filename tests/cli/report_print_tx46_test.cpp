// vantorix-cli report print on a TX46 case: an 8-hour generator night of the
// seven-signal recorder, imported, processed and printed as the three-page
// report, its figures against the night's ground truth.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"
#include "tools/fixtures/qel310_writer.h"

namespace {

// AHI under the shipped rule (a hypopnea counts with the desaturation that
// follows it) and the lowest desaturation nadir.
void Truth(const fixtures::Night& night, double* ahi, int* lowest) {
    std::vector<bool> hasDesat(night.events.size(), false);
    for (const auto& e : night.events)
        if (e.type == fixtures::EventType::Desaturation && e.ref >= 0) hasDesat[static_cast<size_t>(e.ref)] = true;
    int resp = 0;
    *lowest = 100;
    using T = fixtures::EventType;
    for (size_t i = 0; i < night.events.size(); ++i) {
        const auto& e = night.events[i];
        if (e.type == T::ObstructiveApnea || e.type == T::CentralApnea || e.type == T::MixedApnea) ++resp;
        if (e.type == T::Hypopnea && hasDesat[i]) ++resp;
        if (e.type == T::Desaturation) *lowest = std::min(*lowest, e.value);
    }
    *ahi = resp / (night.seconds / 3600.0);
}

}  // namespace

TEST(ReportPrintTx46Cli, EightHourNightPrintsThreePagesWithItsFigures) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL310");
    plan.layout = fixtures::Qel310Layout();
    plan.hours = 8.0;
    plan.seed = 2811;
    plan.patient.name = QStringLiteral("HUANG WEI");
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = WriteQel310Card(night, dir);
    ASSERT_FALSE(card.isEmpty());
    const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card, "--model", "QEL310"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    // Seven signals: the case is the TX46 recorder's.
    const vtest::CliResult processed = vtest::RunCli({"process", folder, "--home", home, "--model", "TX46"});
    ASSERT_EQ(processed.code, 0) << processed.err.toStdString();
    ASSERT_TRUE(processed.out.contains("Snore")) << processed.out.toStdString();

    const QString pdf = dir.file("out/report.pdf");
    const QString png = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots/tx46_cli");
    QDir(png).removeRecursively();
    const vtest::CliResult printed =
        vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--png", png, "--model", "TX46", "--home", home});
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_EQ(vtest::PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QImage image(png + QStringLiteral("/page-%1.png").arg(page));
        EXPECT_FALSE(image.isNull()) << page;
    }

    double ahi = 0;
    int lowest = 0;
    Truth(night, &ahi, &lowest);
    const QString first = vtest::PdfText(pdf, 1);
    const QRegularExpressionMatch shownAhi = QRegularExpression(QStringLiteral("AHI[^:\\n]*:\\s*([0-9.]+)")).match(first);
    ASSERT_TRUE(shownAhi.hasMatch()) << first.toStdString();
    EXPECT_NEAR(shownAhi.captured(1).toDouble(), ahi, 0.05 * ahi) << first.toStdString();
    const QRegularExpressionMatch shownLowest = QRegularExpression(QStringLiteral("Lowest SpO\\s*2\\s*:\\s*(\\d+)")).match(first);
    ASSERT_TRUE(shownLowest.hasMatch()) << first.toStdString();
    EXPECT_LE(std::abs(shownLowest.captured(1).toInt() - lowest), 1) << lowest;
    EXPECT_TRUE(first.contains(QStringLiteral("HUANG WEI")));
    EXPECT_TRUE(first.contains(QStringLiteral("16-30 Sec")));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("-\\s*1\\s*-"))));
    const QString second = vtest::PdfText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Position changes"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("-\\s*2\\s*-"))));
    const QString third = vtest::PdfText(pdf, 3);
    for (const char* word : {"Flow", "Snore", "Event", "Hypopnea"}) EXPECT_TRUE(third.contains(QLatin1String(word))) << word;
    EXPECT_TRUE(third.contains(QRegularExpression(QStringLiteral("-\\s*3\\s*-"))));
}
