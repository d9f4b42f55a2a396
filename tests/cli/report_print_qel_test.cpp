// vantorix-cli report print on processed QEL320 and QEL310 generator nights:
// the report's three pages, with the night's own figures on page 1 against
// the generator's ground truth.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

namespace {

struct Truth {
    int apneas = 0;
    int desaturations = 0;
    double ahi = 0, odi = 0;
    int lowest = 100;
};

// Apneas, and hypopneas that a desaturation follows, per hour; desaturations
// per hour; the lowest nadir.
Truth TruthOf(const fixtures::Night& night) {
    using T = fixtures::EventType;
    Truth t;
    std::vector<bool> hasDesat(night.events.size(), false);
    for (const auto& e : night.events)
        if (e.type == T::Desaturation && e.ref >= 0) hasDesat[static_cast<size_t>(e.ref)] = true;
    int respiratory = 0;
    for (size_t i = 0; i < night.events.size(); ++i) {
        const auto& e = night.events[i];
        if (e.type == T::ObstructiveApnea || e.type == T::CentralApnea || e.type == T::MixedApnea) ++t.apneas;
        if (e.type == T::Hypopnea && hasDesat[i]) ++respiratory;
        if (e.type == T::Desaturation) {
            ++t.desaturations;
            t.lowest = std::min(t.lowest, e.value);
        }
    }
    const double hours = night.seconds / 3600.0;
    t.ahi = (t.apneas + respiratory) / hours;
    t.odi = t.desaturations / hours;
    return t;
}

double Number(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    EXPECT_TRUE(m.hasMatch()) << pattern.toStdString() << "\n" << text.toStdString();
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The Flow style's blue: the wave's own pixels, not the lighter event marks.
bool FlowBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }
bool Rule(QRgb p) { return qGray(p) < 160 && std::abs(qBlue(p) - qRed(p)) < 40 && std::abs(qBlue(p) - qGreen(p)) < 40; }

// How the blue Flow wave in the area fills the column (or strip) that holds
// it: its swing as a share of the column, and its centre's distance from the
// column's centre as a share. The wave swings along x when time runs down.
struct Swing {
    double share = 0, offCentre = 1;
};
Swing FlowSwing(const QImage& image, const QRect& area, bool swingsAlongX) {
    auto px = [&](int along, int across) { return swingsAlongX ? image.pixel(across, along) : image.pixel(along, across); };
    const int aFrom = swingsAlongX ? area.top() : area.left(), aTo = swingsAlongX ? area.bottom() : area.right();
    const int sFrom = swingsAlongX ? area.left() : area.top(), sTo = swingsAlongX ? area.right() : area.bottom();
    int lo = sTo + 1, hi = sFrom - 1;
    for (int a = aFrom; a <= aTo; ++a)
        for (int s = sFrom; s <= sTo; ++s)
            if (FlowBlue(px(a, s))) lo = std::min(lo, s), hi = std::max(hi, s);
    if (hi < lo) return {};
    // The column's rules run along time: at some place in time no grid line
    // crosses, so the farthest first rule is the column's edge.
    int low = lo, high = hi;
    for (int a = aFrom; a <= aTo; a += 5) {
        int s = lo - 1;
        while (s > sFrom && !Rule(px(a, s))) --s;
        low = std::min(low, s);
        s = hi + 1;
        while (s < sTo && !Rule(px(a, s))) ++s;
        high = std::max(high, s);
    }
    const double column = high - low;
    return {(hi - lo) / column, std::fabs((hi + lo) / 2.0 - (high + low) / 2.0) / column};
}

// Prints the case and checks what every QEL report shows; page 1's text.
QString PrintAndReadPageOne(const vtest::TempDir& dir, const QString& home, const QString& folder, const char* model,
                            const Truth& truth) {
    const QString pdf = dir.file(QStringLiteral("out/%1.pdf").arg(model));
    const QString png = dir.file(QStringLiteral("png-%1").arg(model));
    const vtest::CliResult printed =
        vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--png", png, "--model", model, "--home", home});
    EXPECT_EQ(printed.code, 0) << printed.err.toStdString();
    for (int page = 1; page <= 3; ++page) {
        const QImage image(QStringLiteral("%1/page-%2.png").arg(png).arg(page));
        EXPECT_FALSE(image.isNull()) << model << " page " << page;
        EXPECT_TRUE(printed.out.contains(QStringLiteral("page-%1.png").arg(page))) << printed.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("%1/page-4.png").arg(png)));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return QString();
    EXPECT_TRUE(vtest::PopplerOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\b")));
    const QString text = vtest::PdfText(pdf, 1);
    EXPECT_LE(std::fabs(Number(text, "AHI \\(events/h\\): ([0-9.]+)") - truth.ahi), 0.05 * truth.ahi) << model;
    EXPECT_EQ(Number(text, "Apneas: (\\d+)"), truth.apneas) << model;
    EXPECT_LE(std::fabs(Number(text, "Desaturations: (\\d+)") - truth.desaturations), 0.05 * truth.desaturations);
    EXPECT_LE(std::fabs(Number(text, "ODI \\(desaturations/h\\): ([0-9.]+)") - truth.odi), 0.05 * truth.odi);
    EXPECT_LE(std::fabs(Number(text, "Below 90 %: \\d+%\\s+Lowest SpO2: (\\d+)%") - truth.lowest), 1.0);
    EXPECT_TRUE(text.contains("Recording length: 8h0m")) << text.toStdString();
    EXPECT_TRUE(text.contains("Vantorix sleep and respiration report"));
    EXPECT_TRUE(text.contains(QRegularExpression("-\\s*1\\s*-\\s*$", QRegularExpression::MultilineOption)));
    // The page-2 and page-3 titles name the recording's channels.
    const QString waves = vtest::PopplerOutput("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(waves.contains("SpO2")) << waves.toStdString();
    return text;
}

}  // namespace

TEST(ReportPrintQel, Qel320NightPrintsItsFiguresAndTheHeartRateLine) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL320");
    plan.hours = 8.0;
    plan.seed = 2701;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = fixtures::WriteCard(night, dir.file("card"));
    ASSERT_FALSE(card.isEmpty());
    const QString folder = ProcessedCardCase(home, card, "QEL320");
    ASSERT_FALSE(folder.isEmpty());

    const QString text = PrintAndReadPageOne(dir, home, folder, "QEL320", TruthOf(night));
    EXPECT_TRUE(text.contains("Heart rate (/min)")) << text.toStdString();
    EXPECT_GT(Number(text, "Highest: (\\d+)"), 30);
    // Heart-rate times: day of the month, then the clock time.
    EXPECT_TRUE(text.contains(QRegularExpression("At: \\d\\dd\\d\\d:\\d\\d:\\d\\d"))) << text.toStdString();
    // The card gives no height or weight: no BMI is made up for it.
    EXPECT_TRUE(text.contains(QRegularExpression("BMI:[ \\t]*\\n"))) << text.toStdString();
}

TEST(ReportPrintQel, Qel310NightPrintsItsFiguresAndThePulseRateLine) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL310");
    plan.layout = fixtures::Qel310Layout();
    plan.hours = 8.0;
    plan.seed = 2702;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = WriteQel310Card(night, dir);
    ASSERT_FALSE(card.isEmpty());
    const QString folder = ProcessedCardCase(home, card, "QEL310");
    ASSERT_FALSE(folder.isEmpty());

    const QString text = PrintAndReadPageOne(dir, home, folder, "QEL310", TruthOf(night));
    EXPECT_TRUE(text.contains("Pulse rate (/min)")) << text.toStdString();
    EXPECT_GT(Number(text, "Highest: (\\d+)"), 30);
    EXPECT_TRUE(text.contains(QRegularExpression("BMI:\\d+\\.\\d\\s"))) << text.toStdString();
}

// PSG has no report road of its own, but its night prints through the
// QEL320 view with its own figures on page 1.
TEST(ReportPrintQel, PsgNightPrintsThroughTheQel320View) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("PSG");
    plan.kind = fixtures::SourceKind::Hd;
    plan.hours = 8.0;
    plan.seed = 2703;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = fixtures::WriteCard(night, dir.file("card"));
    ASSERT_FALSE(card.isEmpty());
    const QString folder = ProcessedCardCase(home, card, "PSG");
    ASSERT_FALSE(folder.isEmpty());
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = PrintAndReadPageOne(dir, home, folder, "PSG", TruthOf(night));
    EXPECT_TRUE(text.contains("Heart rate (/min)")) << text.toStdString();
    EXPECT_GT(Number(text, "Highest: (\\d+)"), 30);
    // The report command's own files stay the report host's models'.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Rpt.res"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Cnf.start"));
}

// A QEL310 night's effort and flow waves swing over their columns of the
// printed wave page and their strips of the case window, centred, instead of
// lying flat on the shared display range.
TEST(ReportPrintQel, Qel310WavesFillTheirColumnsAndStrips) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL310");
    plan.layout = fixtures::Qel310Layout();
    plan.hours = 1.0;
    plan.seed = 2704;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = WriteQel310Card(night, dir);
    ASSERT_FALSE(card.isEmpty());
    const QString folder = ProcessedCardCase(home, card, "QEL310");
    ASSERT_FALSE(folder.isEmpty());

    const QString png = dir.file("png");
    const vtest::CliResult printed = vtest::RunCli(
        {"report", "print", folder, "--pdf", dir.file("qel310.pdf"), "--png", png, "--model", "QEL310", "--home", home});
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    const QImage page(png + "/page-2.png");
    ASSERT_FALSE(page.isNull());
    // The plot, below the titles and above the page's foot.
    const Swing onPage = FlowSwing(page, QRect(0, page.height() / 8, page.width(), page.height() * 3 / 4), true);
    EXPECT_GT(onPage.share, 0.25) << "page-2 Flow column";
    EXPECT_LT(onPage.offCentre, 0.1) << "page-2 Flow column";

    const QString shot = dir.file("review.png");
    const vtest::CliResult reviewed =
        vtest::RunCli({"review", "png", folder, shot, "--from", "600", "--span", "60", "--home", home, "--model", "QEL310"});
    ASSERT_EQ(reviewed.code, 0) << reviewed.err.toStdString();
    const QImage screen(shot);
    ASSERT_FALSE(screen.isNull());
    // Right of the strip titles and value scales.
    const Swing onScreen = FlowSwing(screen, QRect(screen.width() / 4, 0, screen.width() * 3 / 4 - 1, screen.height()), false);
    EXPECT_GT(onScreen.share, 0.25) << "case window Flow strip";
    EXPECT_LT(onScreen.offCentre, 0.1) << "case window Flow strip";
}
