// vantorix-cli report print on processed nights whose folder lacks channel
// files: the report prints with those parts blank and names the missing
// files; with no channel file at all it is refused.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <vector>

#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"

namespace {

// Dark pixels down each pixel column of the page's body (between its titles
// and its footer): on the wave page, time runs down and each channel is a column.
std::vector<int> InkByColumn(const QImage& image) {
    std::vector<int> ink(static_cast<size_t>(image.width()), 0);
    for (int y = image.height() / 10; y < image.height() * 9 / 10; y += 3)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink[static_cast<size_t>(x)];
    return ink;
}

void RemoveFlt(const QString& folder, const QStringList& names) {
    for (const QString& name : names) ASSERT_TRUE(QFile::remove(folder + "/flt/" + name)) << name.toStdString();
}

}  // namespace

TEST(ReportPrintMissingChannel, Tx41NightWithoutPulsePrintsItsTwoPagesAndNoChannelFileRefusesIt) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedFixtureCase(dir, home, QStringLiteral("TX41"), 2.0, 2613);
    ASSERT_FALSE(folder.isEmpty());
    const QStringList all = QDir(folder + "/flt").entryList({"*.flt"}, QDir::Files);
    ASSERT_TRUE(all.contains("Pulse.flt")) << all.join(' ').toStdString();
    RemoveFlt(folder, {"Pulse.flt"});

    const QString pdf = dir.file("out/report.pdf");
    const QString pngs = dir.file("out/pages");
    const vtest::CliResult r = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--png", pngs, "--home", home});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("missing.*/flt/Pulse\\.flt")))) << r.err.toStdString();
    for (const QString& present : all) {
        if (present != "Pulse.flt") {
            EXPECT_FALSE(r.err.contains("/" + present)) << present.toStdString();
        }
    }
    EXPECT_EQ(vtest::PdfPages(pdf), 2);
    for (int page = 1; page <= 2; ++page) EXPECT_FALSE(QImage(pngs + QStringLiteral("/page-%1.png").arg(page)).isNull());

    // Page 1 carries the figures of the result files written for this print.
    const vtest::CliResult dump = vtest::RunCli({"report", "dump", folder + "/res/Flow.res"});
    ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
    const double ahi = QJsonDocument::fromJson(dump.out.toUtf8()).object()["fields"].toObject()["fAHI"].toDouble();
    EXPECT_GT(ahi, 0.0);
    const QString page1 = vtest::WithoutSpaces(vtest::PdfText(pdf, 1));
    EXPECT_TRUE(page1.contains(QString::asprintf("AHI(events/h):%.2f", ahi))) << page1.toStdString();
    // The trend page keeps the channels it has.
    const QString page2 = vtest::WithoutSpaces(vtest::PdfText(pdf, 2));
    EXPECT_TRUE(page2.contains("Flow")) << page2.toStdString();

    // No channel file at all: nothing to print from.
    RemoveFlt(folder, QDir(folder + "/flt").entryList({"*.flt"}, QDir::Files));
    const QString none = dir.file("out/none.pdf");
    const vtest::CliResult refused = vtest::RunCli({"report", "print", folder, "--pdf", none, "--home", home});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("none of the case's channel files")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(folder + "/flt")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

TEST(ReportPrintMissingChannel, Qel320NightWithoutFlowPrintsItsPagesWithTheFlowWaveBlank) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedQel320Case(dir, home, 2.0, 2705);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QFile::exists(folder + "/flt/Flow.flt"));

    // The wave page is the same without the Flow file, but for one column
    // (the Flow wave's) that is left blank.
    const auto print = [&](const QString& name) {
        const vtest::CliResult r = vtest::RunCli(
            {"report", "print", folder, "--pdf", dir.file(name + ".pdf"), "--png", dir.file(name), "--model", "QEL320", "--home", home});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r;
    };
    const vtest::CliResult whole = print("whole");
    ASSERT_EQ(whole.code, 0);
    EXPECT_FALSE(whole.err.contains("missing")) << whole.err.toStdString();
    RemoveFlt(folder, {"Flow.flt"});
    const vtest::CliResult r = print("noflow");
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("missing.*/flt/Flow\\.flt")))) << r.err.toStdString();
    const QString pdf = dir.file("noflow.pdf");
    EXPECT_EQ(vtest::PdfPages(pdf), 3);
    for (int page = 1; page <= 3; ++page) EXPECT_FALSE(QImage(dir.file(QStringLiteral("noflow/page-%1.png").arg(page))).isNull());

    const QImage before(dir.file("whole/page-2.png")), after(dir.file("noflow/page-2.png"));
    ASSERT_EQ(before.size(), after.size());
    const std::vector<int> inkBefore = InkByColumn(before), inkAfter = InkByColumn(after);
    const int rows = before.height() * 8 / 10 / 3;
    int first = -1, last = -1;
    for (size_t x = 0; x < inkBefore.size(); ++x) {
        // A wave drawn before (a fifth of the rows inked) and none after.
        if (inkBefore[x] > rows / 5 && inkAfter[x] < rows / 50) {
            if (first < 0) first = static_cast<int>(x);
            last = static_cast<int>(x);
        }
        EXPECT_LE(inkAfter[x], inkBefore[x] + rows / 50) << "column " << x;  // nothing new drawn
    }
    ASSERT_GE(first, 0) << "no wave column was left blank";
    EXPECT_GT(last - first, before.width() / 50);
    EXPECT_LT(last - first, before.width() / 9);  // one channel's column, not more

    // The figures come from the events, which are all there.
    const QString page1 = vtest::PdfText(pdf, 1);
    EXPECT_TRUE(page1.contains(QRegularExpression(QStringLiteral("AHI \\(events/h\\): [0-9.]+")))) << page1.toStdString();
}
