#include <gtest/gtest.h>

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
