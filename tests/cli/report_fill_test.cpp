// vantorix-cli report fill on a processed generator night: the PDF and the
// page images of the filled TX46 report carry the figures of its Rpt.res.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <charconv>

#include "tests/results/report_cli.h"
#include "tests/support/temp_dir.h"
#include "tests/support/handed_over_night.h"
#include "tests/support/pdf_tools.h"

namespace {

QString F1(double v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 1);
    return QString::fromLatin1(b, r.ptr - b);
}

}  // namespace

TEST(ReportFill, Qel310NightReportCarriesTheFiguresOfItsReportData) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    QString why;
    const QString folder = vtest::HandedOverQel310Night(home, dir.file("card"), 3401, &why);
    ASSERT_FALSE(folder.isEmpty()) << why.toStdString();
    const QJsonObject figures =
        QJsonDocument::fromJson(Cli({"report", "dump", folder + "/Rpt.res"}).out.toUtf8()).object()["figures"].toObject();
    ASSERT_FALSE(figures.isEmpty());

    const QString pdf = dir.file("out/report.pdf");
    QDir().mkpath(dir.file("out"));
    Result r = Cli({"report", "fill", home, "--pdf", pdf, "--images", dir.file("pages"), "png"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(pdf)) << r.out.toStdString();
    EXPECT_EQ(vtest::PdfPages(pdf), 4);
    for (int i = 0; i < 4; ++i) {
        const QImage page(dir.file("pages/%1.png").arg(i));
        EXPECT_EQ(page.size(), QSize(794, 1123)) << i;
    }

    const QString text = vtest::PdfText(pdf);
    const QString ahi = F1(figures["AHI"].toDouble()) + " Times/h";
    const QString odi = F1(figures["ODI"].toDouble()) + " Times/h";
    const QString lowest = F1(figures["lowestSpO2"].toDouble()) + "%";
    EXPECT_TRUE(text.contains(ahi)) << ahi.toStdString() << "\n" << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains(odi)) << odi.toStdString();
    EXPECT_TRUE(text.contains(lowest)) << lowest.toStdString();
    EXPECT_TRUE(text.contains("Sleep Respiration Report"));

    // The program's language: the same report in Chinese.
    QFile cnf(home + "/Cnf.start");
    ASSERT_TRUE(cnf.open(QIODevice::ReadOnly));
    QString cnfText = QString::fromUtf8(cnf.readAll());
    cnf.close();
    cnfText.replace(QRegularExpression("Language=[^\r\n]*"), "Language=Chinese");
    ASSERT_TRUE(cnf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cnf.write(cnfText.toUtf8());
    cnf.close();
    r = Cli({"report", "fill", home, "--pdf", dir.file("out/zh.pdf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString zh = vtest::PdfText(dir.file("out/zh.pdf"));
    EXPECT_TRUE(zh.contains(QStringLiteral("睡眠呼吸监测报告"))) << zh.left(2000).toStdString();
    EXPECT_TRUE(zh.contains(F1(figures["AHI"].toDouble()) + QStringLiteral(" 次/小时")));
}

TEST(ReportFill, RefusesWithoutAHandedOverCase) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    Result r = Cli({"report", "fill", home, "--pdf", dir.file("a.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("no case")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("a.pdf")));
    // A case folder outside the program's cases is not read.
    QFile cnf(home + "/Cnf.start");
    ASSERT_TRUE(cnf.open(QIODevice::WriteOnly));
    cnf.write(QStringLiteral("[START]\nCasePath=%1/\n").arg(dir.path()).toUtf8());
    cnf.close();
    r = Cli({"report", "fill", home, "--pdf", dir.file("a.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not one of the program's cases")) << r.err.toStdString();
    EXPECT_EQ(Cli({"report", "fill", home}).code, 2);
    EXPECT_EQ(Cli({"report", "fill", home, "--pdf", dir.file("a.pdf"), "--images", dir.file("i"), "webp"}).code, 2);
    EXPECT_EQ(Cli({"report", "fill", dir.file("nowhere"), "--pdf", dir.file("a.pdf")}).code, 1);
}
