#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include "tests/support/temp_dir.h"

namespace {

struct CliRun {
    int code;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), QStringList{QStringLiteral("html")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int NonWhite(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

}  // namespace

TEST(HtmlCli, RendersATableToAPictureOfTheGivenWidth) {
    vtest::TempDir dir;
    const QString markup = dir.file("t.html");
    Write(markup, "<h2>Night</h2><table border=1 cellpadding=2><tr><td colspan=2 bgcolor=#dde8ff>AHI</td></tr>"
                  "<tr><td>events</td><td>142</td></tr></table>\xe8\xa1\x80\xe6\xb0\xa7 94 %");
    const QString out = dir.file("t.png");
    const CliRun wide = RunCli({out, markup, QStringLiteral("300")});
    ASSERT_EQ(wide.code, 0) << qPrintable(wide.err);
    QImage image(out);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 300);
    EXPECT_GT(image.height(), 40);
    EXPECT_GT(NonWhite(image), 100);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));

    const CliRun natural = RunCli({out, markup});
    ASSERT_EQ(natural.code, 0) << qPrintable(natural.err);
    EXPECT_LT(QImage(out).width(), 300);
}

TEST(HtmlCli, FailuresSayWhatFailed) {
    vtest::TempDir dir;
    const QString empty = dir.file("empty.html");
    Write(empty, "<b></b>");
    const CliRun nothing = RunCli({dir.file("o.png"), empty});
    EXPECT_EQ(nothing.code, 1);
    EXPECT_TRUE(nothing.err.contains(QStringLiteral("draws nothing"))) << qPrintable(nothing.err);
    EXPECT_FALSE(QFile::exists(dir.file("o.png")));

    const CliRun missing = RunCli({dir.file("o.png"), dir.file("none.html")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.html"))) << qPrintable(missing.err);

    EXPECT_EQ(RunCli({dir.file("o.png"), empty, QStringLiteral("wide")}).code, 2);
    EXPECT_EQ(RunCli({dir.file("o.png")}).code, 2);

    Write(dir.file("ok.html"), "ok");
    const CliRun unwritable = RunCli({dir.file("no/such/folder/o.png"), dir.file("ok.html")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot write"))) << qPrintable(unwritable.err);
}
