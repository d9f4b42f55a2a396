// One reviewed night, one set of figures: after typed apneas are deleted in
// review, the report data, page 1 of the QEL print and the filled template
// all drop them; and the spreadsheet of a case holds that case's charts,
// whatever was printed before.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <zip.h>

#include "tests/cli/staged_home.h"
#include "tests/results/report_cli.h"
#include "tests/support/handed_over_night.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

double Captured(const QString& text, const QString& pattern, int group = 1) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    EXPECT_TRUE(m.hasMatch()) << pattern.toStdString() << "\n" << text.left(4000).toStdString();
    return m.hasMatch() ? m.captured(group).toDouble() : -1;
}

struct NightFigures {
    double rptApneas, rptAhi, minutes;
    double pageApneas, pageAhi, pageTableTotal, pageTableCells;
    double fillApneas, fillAhi;
};

NightFigures Figures(const vtest::TempDir& dir, const QString& home, const QString& folder, const QString& tag) {
    NightFigures f{};
    const QJsonObject rpt = QJsonDocument::fromJson(Cli({"report", "dump", folder + "/Rpt.res"}).out.toUtf8()).object();
    f.rptApneas = rpt["fields"].toObject()["BreathStatBlock"].toObject()["apneas"].toObject()["count"].toDouble();
    f.rptAhi = rpt["figures"].toObject()["AHI"].toDouble();
    f.minutes = rpt["figures"].toObject()["analysisMinutes"].toDouble();

    const QString pdf = dir.file("print-" + tag + ".pdf");
    const Result printed = Cli({"report", "print", folder, "--pdf", pdf, "--model", "QEL310", "--home", home});
    EXPECT_EQ(printed.code, 0) << printed.err.toStdString();
    const QString page = vtest::PopplerOutput("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    f.pageApneas = Captured(page, "Apneas: (\\d+)");
    f.pageAhi = Captured(page, "AHI \\(events/h\\): ([0-9.]+)");
    // The position table's Total row: hypopneas, the three apnea types, total.
    const QRegularExpressionMatch total =
        QRegularExpression("\\n\\s*Total\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)").match(page);
    EXPECT_TRUE(total.hasMatch()) << page.toStdString();
    if (total.hasMatch()) {
        f.pageTableTotal = total.captured(5).toDouble();
        for (int k = 1; k <= 4; ++k) f.pageTableCells += total.captured(k).toDouble();
    }

    const QString filled = dir.file("fill-" + tag + ".pdf");
    const Result r = Cli({"report", "fill", home, "--pdf", filled});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = vtest::PopplerOutput("pdftotext", {"-layout", filled, "-"});
    f.fillApneas = Captured(text, "\\n\\s*Apneas\\s+(\\d+)\\s");
    f.fillAhi = Captured(text, "Apneas and hypopneas \\(AHI\\)\\s+\\d+ Times\\s+([0-9.]+) Times/h");
    return f;
}

// Every picture a workbook embeds.
QList<QImage> WorkbookPictures(const QString& path) {
    QList<QImage> out;
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
        if (!name.startsWith("xl/media/")) continue;
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        out << QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    }
    zip_close(z);
    return out;
}

}  // namespace

TEST(ReportFiguresAgree, DeletedTypedApneasLeaveTheReportDataThePrintAndTheFilledTemplate) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    QString why;
    const QString folder = vtest::HandedOverQel310Night(home, dir.file("card"), 4242, &why);
    ASSERT_FALSE(folder.isEmpty()) << why.toStdString();
    const NightFigures before = Figures(dir, home, folder, "before");
    EXPECT_EQ(before.pageApneas, before.rptApneas);
    EXPECT_EQ(before.fillApneas, before.rptApneas);
    EXPECT_NEAR(before.pageAhi, before.rptAhi, 0.006);
    EXPECT_NEAR(before.fillAhi, before.rptAhi, 0.051);
    EXPECT_EQ(before.pageTableTotal, before.pageTableCells);

    // Ten obstructive apneas deleted in review (their typed records only).
    const QStringList osa = Cli({"events", "list", folder, "--type", "OSA", "--home", home}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(osa.size(), 10);
    for (int k = 0; k < 10; ++k) {
        const QString begin = osa[k].split(' ', Qt::SkipEmptyParts).value(1);
        const Result r = Cli({"events", "delete", folder, "--type", "OSA", "--begin", begin, "--home", home});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    ASSERT_EQ(Cli({"report", "results", folder, "--home", home, "--model", "QEL310"}).code, 0);
    const NightFigures after = Figures(dir, home, folder, "after");
    const double drop = 10 * 60.0 / before.minutes;
    EXPECT_EQ(before.rptApneas - after.rptApneas, 10);
    EXPECT_EQ(before.pageApneas - after.pageApneas, 10);
    EXPECT_EQ(before.fillApneas - after.fillApneas, 10);
    EXPECT_NEAR(before.rptAhi - after.rptAhi, drop, 1e-6);
    EXPECT_NEAR(before.pageAhi - after.pageAhi, drop, 0.011);
    EXPECT_NEAR(before.fillAhi - after.fillAhi, drop, 0.101);
    EXPECT_EQ(after.pageTableTotal, after.pageTableCells);
    EXPECT_EQ(before.pageTableTotal - after.pageTableTotal, 10);
}

TEST(ReportFiguresAgree, TheSpreadsheetOfACaseHoldsItsOwnChartsWhateverWasPrintedBefore) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), home + "/Report.xlsx"));
    auto night = [&](int seed, double hours, const char* card) {
        fixtures::NightPlan plan;
        plan.model = QStringLiteral("TX41");
        plan.hours = hours;
        plan.seed = seed;
        const QString file = fixtures::WriteCard(fixtures::Generate(plan), dir.file(card));
        EXPECT_FALSE(file.isEmpty());
        return ProcessedCardCase(home, file, "TX41");
    };
    const QString a = night(4301, 2.0, "card-a");
    const QString b = night(4302, 5.0, "card-b");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    ASSERT_EQ(Cli({"report", "print", a, "--pdf", dir.file("a.pdf"), "--model", "TX41", "--home", home}).code, 0);
    const Result exportedB = Cli({"report", "export", b, dir.file("b.xlsx"), "--home", home});
    ASSERT_EQ(exportedB.code, 0) << exportedB.err.toStdString();
    EXPECT_FALSE(exportedB.err.contains("message:")) << exportedB.err.toStdString();
    const Result exportedA = Cli({"report", "export", a, dir.file("a.xlsx"), "--home", home});
    ASSERT_EQ(exportedA.code, 0) << exportedA.err.toStdString();

    const QList<QImage> inB = WorkbookPictures(dir.file("b.xlsx"));
    const QList<QImage> inA = WorkbookPictures(dir.file("a.xlsx"));
    ASSERT_EQ(inB.size(), 2);
    ASSERT_EQ(inA.size(), 2);
    // B's workbook holds the charts drawn for B, none of A's.
    for (const QImage& picture : inB) EXPECT_FALSE(inA.contains(picture));
    const QImage breathB = QImage(b + "/res/breath.bmp").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(breathB.isNull());
    EXPECT_TRUE(inB.contains(breathB));
}
