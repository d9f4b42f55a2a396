// vantorix-cli report print on a processed TX41 generator night: the printed
// figures are the ones in the case's result files.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"

namespace {

QJsonObject DumpFields(const QString& file) {
    const vtest::CliResult r = vtest::RunCli({"report", "dump", file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object()["fields"].toObject();
}

bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

}  // namespace

TEST(ReportPrintTx41Cli, TwoPagesWhoseAhiOdiAndLowestSpO2AreTheResultFiles) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedFixtureCase(dir, home, QStringLiteral("TX41"), 3.0, 2611);
    ASSERT_FALSE(folder.isEmpty());

    const QString pdf = dir.file("out/report.pdf");
    const QString pngs = dir.file("out/pages");
    // A temporary folder of its own, so that the chart pictures are this run's.
    const QString tmp = dir.file("tmp");
    QDir().mkpath(tmp);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toUtf8());
    const vtest::CliResult r = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--png", pngs, "--home", home});
    if (oldTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmp);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList temps = QDir(tmp).entryList({"QuilletTemp-*"}, QDir::Dirs);
    ASSERT_EQ(temps.size(), 1);
    for (const char* picture : {"breath.bmp", "spo2.bmp"}) {
        const QImage image(tmp + "/" + temps.first() + "/" + picture);
        ASSERT_FALSE(image.isNull()) << picture;
        // A chart drawn on the picture's background colour.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 5)
            for (int x = 0; x < image.width() && !drawn; x += 5) drawn = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(drawn) << picture;
    }
    EXPECT_TRUE(r.out.contains(pdf)) << r.out.toStdString();

    const QJsonObject flow = DumpFields(folder + "/res/Flow.res");
    const QJsonObject spo2 = DumpFields(folder + "/res/Spo2.res");
    ASSERT_FALSE(flow.isEmpty());
    ASSERT_FALSE(spo2.isEmpty());
    // A night with events: the figures are not the empty record's zeros.
    ASSERT_GT(flow["fAHI"].toDouble(), 0.0);
    ASSERT_GT(spo2["nLowestSpO2"].toInt(), 0);

    const QString info = vtest::PopplerOutput(QStringLiteral("pdfinfo"), {pdf});
    if (info.isEmpty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("A4"))) << info.toStdString();

    const QString page1 = vtest::WithoutSpaces(vtest::PdfText(pdf, 1));
    const QString ahi = QString::asprintf("AHI(events/h):%.2f", flow["fAHI"].toDouble());
    const QString odi = QString::asprintf("ODI(desaturations/h)%.2f", spo2["fODI"].toDouble());
    const QString lowest = QStringLiteral("LowestSpO2:%1").arg(spo2["nLowestSpO2"].toInt());
    for (const QString& figure : {ahi, odi, lowest}) EXPECT_TRUE(page1.contains(figure)) << figure.toStdString() << "\n" << page1.toStdString();
    // The marker of each severity bar carries the same value.
    EXPECT_TRUE(page1.contains(QString::asprintf("%.2f", flow["fAHI"].toDouble())));
    EXPECT_TRUE(page1.contains(QStringLiteral("%1%").arg(spo2["nLowestSpO2"].toInt())));
    EXPECT_TRUE(page1.contains(QStringLiteral("-1-")));
    const QString page2 = vtest::WithoutSpaces(vtest::PdfText(pdf, 2));
    for (const char* word : {"Event", "Flow", "Pulse", "-2-"}) EXPECT_TRUE(page2.contains(QLatin1String(word))) << word;

    for (int page = 1; page <= 2; ++page) {
        const QImage image(pngs + QStringLiteral("/page-%1.png").arg(page));
        ASSERT_FALSE(image.isNull()) << page;
        EXPECT_GT(image.height(), image.width());  // portrait
        EXPECT_TRUE(HasInk(image)) << page;
    }
    EXPECT_FALSE(QFile::exists(pngs + "/page-3.png"));
}
