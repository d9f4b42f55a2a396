#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace {

const QString kTemplate = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/render_report.rptf");

bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(TemplateRenderCli, ThePdfPageLaysOutLikeThePngPage) {
    vtest::TempDir dir;
    const QString png = dir.file("page1.png"), pdf = dir.file("report.pdf");
    vtest::CliResult r = vtest::RunCli({"template", "png", kTemplate, "1", png});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = vtest::RunCli({"template", "pdf", kTemplate, pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
    if (pdftoppm.isEmpty() || pdffonts.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    // One point per pixel: at 72 dpi the raster has the PNG's size.
    RunTool(pdftoppm, {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, dir.file("raster")});
    const QImage screen(png), paper(dir.file("raster.png"));
    ASSERT_EQ(screen.size(), QSize(794, 1123));
    ASSERT_EQ(paper.size(), screen.size());
    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    for (const Probe& p : {Probe{230, 80, qRgb(0xCC, 0xE0, 0xFF), "header cell"},
                           Probe{450, 80, qRgb(0xCC, 0xE0, 0xFF), "second header cell"},
                           Probe{230, 120, qRgb(255, 255, 255), "plain cell"},
                           Probe{76, 340, qRgb(0, 0, 255), "chart border"},
                           Probe{150, 233, qRgb(255, 255, 255), "gradient top"},
                           Probe{150, 449, qRgb(0xB8, 0xE6, 0xB8), "gradient bottom"},
                           Probe{440, 520, qRgb(0xFF, 0xFF, 0xE0), "rotated text's box"},
                           Probe{600, 900, qRgb(255, 255, 255), "empty paper"}}) {
        EXPECT_TRUE(Near(screen.pixel(p.x, p.y), p.colour, 40)) << p.what << " png " << std::hex << screen.pixel(p.x, p.y);
        EXPECT_TRUE(Near(paper.pixel(p.x, p.y), p.colour, 40)) << p.what << " pdf " << std::hex << paper.pixel(p.x, p.y);
    }
    // The rotated text's red frame on the same columns in both (smoothed over two pixels).
    for (const QImage* image : {&screen, &paper}) {
        int reddest = 255;
        for (int x = 414; x <= 418; ++x)
            if (qRed(image->pixel(x, 520)) > 150) reddest = std::min(reddest, qGreen(image->pixel(x, 520)));
        EXPECT_LT(reddest, 90) << (image == &screen ? "png" : "pdf");
    }
    // The grid's frame lines sit on the same rows in both.
    for (const int y : {76, 106, 136, 166}) {
        EXPECT_LT(qGray(screen.pixel(300, y)), 128) << "png row " << y;
        EXPECT_LT(qGray(paper.pixel(300, y)), 128) << "pdf row " << y;
    }
    // Every font is embedded, the Chinese one included.
    const QString fonts = RunTool(pdffonts, {pdf});
    bool cjk = false;
    for (const QString& line : fonts.split('\n')) {
        if (line.contains("WenQuanYi", Qt::CaseInsensitive)) cjk = line.contains(" yes ");
        if (line.contains("TrueType")) {
            EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();
        }
    }
    EXPECT_TRUE(cjk) << fonts.toStdString();
}

TEST(TemplateRenderCli, PageImagesInEveryFormatAndClearFailures) {
    vtest::TempDir dir;
    for (const char* name : {"p.jpg", "p.gif", "p.tif", "p.bmp", "p.png"}) {
        const vtest::CliResult r = vtest::RunCli({"template", "png", kTemplate, "2", dir.file(name)});
        ASSERT_EQ(r.code, 0) << name << r.err.toStdString();
        QImageReader reader(dir.file(name));
        EXPECT_EQ(reader.size(), QSize(794, 1123)) << name;
    }
    vtest::CliResult r = vtest::RunCli({"template", "png", kTemplate, "3", dir.file("x.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("no page 3")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("x.png")));
    r = vtest::RunCli({"template", "pdf", kTemplate, dir.file("missing/x.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("could not write")) << r.err.toStdString();
    r = vtest::RunCli({"template", "pdf", dir.file("none.rptf"), dir.file("x.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
    EXPECT_EQ(vtest::RunCli({"template", "png", kTemplate, "one", dir.file("x.png")}).code, 2);
}

}  // namespace
