#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace {

const QString kTemplate = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/every_figure.rptf");

// Inked pixels inside chart cell `cell` of the every-figure page (3 x 5 charts
// of 60 x 48 mm from (12, 18) mm), away from its frame and caption.
int Inked(const QImage& page, int cell) {
    const double s = page.width() / 210.0;
    const int x0 = static_cast<int>((14 + 64.0 * (cell % 3)) * s), y0 = static_cast<int>((24 + 54.0 * (cell / 3)) * s);
    int inked = 0;
    for (int y = y0; y < y0 + static_cast<int>(40 * s); ++y)
        for (int x = x0; x < x0 + static_cast<int>(56 * s); ++x) inked += page.pixelColor(x, y).lightness() < 235 ? 1 : 0;
    return inked;
}

// The template as the maintainer command draws it: the figures a template
// file keeps (the wave's samples and the union's members are handed over at
// run time, so those two cells stay empty).
TEST(EveryFigureCli, TemplatePngAndPdfDrawEveryStoredFigure) {
    vtest::TempDir dir;
    qputenv("VANTORIX_HOME", VANTORIX_SOURCE_DIR "/tests/Folvane");  // the rectangle's ".\" image
    const QString png = dir.file("every.png"), pdf = dir.file("every.pdf");
    vtest::CliResult r = vtest::RunCli({"template", "png", kTemplate, "1", png});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = vtest::RunCli({"template", "pdf", kTemplate, pdf});
    qunsetenv("VANTORIX_HOME");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    QProcess p;
    p.start(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, dir.file("raster")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage screen(png), paper(dir.file("raster.png"));
    ASSERT_FALSE(screen.isNull());
    ASSERT_EQ(paper.size(), screen.size());
    for (int cell = 0; cell < 15; ++cell) {
        const bool empty = cell == 10 || cell == 13;
        for (const QImage* page : {&screen, &paper}) {
            const int inked = Inked(*page, cell);
            if (empty) EXPECT_LT(inked, 40) << "cell " << cell << (page == &screen ? " png" : " pdf");
            else EXPECT_GT(inked, 200) << "cell " << cell << (page == &screen ? " png" : " pdf");
        }
    }
    // The rectangle's image: stretched over the rectangle on the page image,
    // fitted whole (square, centred) in the PDF, where the fill shows beside it.
    const double s = screen.width() / 210.0;
    const QPoint beside(static_cast<int>((12 + 8) * s), static_cast<int>((18 + 2 * 54 + 24) * s));
    EXPECT_LT(std::abs(paper.pixelColor(beside).red() - 0xFF), 20);
    EXPECT_LT(std::abs(paper.pixelColor(beside).blue() - 0xA8), 30);  // the pale yellow fill
    EXPECT_GT(screen.pixelColor(beside).lightness(), 235);              // the image's white corner
}

}  // namespace

// A Bezier figure of 5 points (not 4 + 3k) draws nothing, as on the screen:
// the PDF is written with every other figure, and the figure is named.
TEST(EveryFigureCli, AFivePointBezierIsLeftOutOfThePdfAndNamed) {
    vtest::TempDir dir;
    QFile in(kTemplate);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    const qsizetype at = text.indexOf("GUID=\"{FIG-BEZIER}\"");
    ASSERT_GT(at, 0);
    const qsizetype list = text.indexOf("<PtList Count=\"7\">", at);
    ASSERT_GT(list, at);
    text.replace(list, 18, "<PtList Count=\"5\">");
    // Two of the seven points go.
    for (int k = 0; k < 2; ++k) {
        const qsizetype pt = text.indexOf("<Pt ", list);
        const qsizetype end = text.indexOf("/>", pt) + 2;
        text.remove(pt, end - pt);
    }
    const QString bad = dir.file("five.rptf"), pdf = dir.file("five.pdf");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    qputenv("VANTORIX_HOME", VANTORIX_SOURCE_DIR "/tests/Folvane");
    const vtest::CliResult r = vtest::RunCli({"template", "pdf", bad, pdf});
    qunsetenv("VANTORIX_HOME");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("bezier figure") && r.err.contains("5 points")) << r.err.toStdString();
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    QProcess p;
    p.start(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, dir.file("raster")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage paper(dir.file("raster.png"));
    ASSERT_FALSE(paper.isNull());
    int drawn = 0;
    for (int cell = 0; cell < 15; ++cell) drawn += Inked(paper, cell) > 200 ? 1 : 0;
    EXPECT_EQ(drawn, 12);  // all but the wave, the union and the Bezier
}
