#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"
#include "tests/cli/staged_home.h"
#include "tools/fixtures/fixtures.h"

namespace {

using Result = vtest::CliResult;
using vtest::RunCli;

// Whether the picture has a colour (the display styles give Flow blue, SpO2 red).
bool HasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) return true;
        }
    }
    return false;
}

}  // namespace

// A card imported and processed by the maintainer command, then drawn by it.
TEST(CliReview, DrawsAProcessedCaseIntoAPng) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedQel320Case(dir, home, 0.25, 9);
    ASSERT_FALSE(folder.isEmpty());

    const QString out = dir.file("night.png");
    const Result r = RunCli({"review", "png", folder, out, "--from", "60", "--span", "600", "--width", "1200",
                             "--height", "700", "--home", home});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("9 channel(s)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("model QEL320"))) << r.out.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(1200, 700));
    EXPECT_TRUE(HasColour(image, qRgb(0, 0, 255)));
    EXPECT_TRUE(HasColour(image, qRgb(255, 0, 0)));

    // The default window is the default screen time from the start.
    const Result whole = RunCli({"review", "png", folder, dir.file("first.png"), "--home", home});
    ASSERT_EQ(whole.code, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.contains(QStringLiteral("0 s + 120 s"))) << whole.out.toStdString();
    EXPECT_EQ(QImage(dir.file("first.png")).size(), QSize(1600, 900));

    struct Bad {
        QStringList args;
        int code;
    };
    const Bad bad[] = {
        {{"review", "png"}, 2},
        {{"review", "png", folder, out, "--span", "0"}, 2},
        {{"review", "png", folder, out, "--width", "abc"}, 2},
        {{"review", "png", folder, out, "extra"}, 2},
        {{"review", "png", dir.file("none"), out}, 1},
        {{"review", "png", dir.path(), out, "--home", home}, 1},  // no recording in the folder
        {{"review", "png", folder, dir.file("no/such/folder/x.png"), "--home", home}, 1},
        // Times past what milliseconds can hold, and pictures too large to draw in memory.
        {{"review", "png", folder, out, "--from", "1e308", "--home", home}, 2},
        {{"review", "png", folder, out, "--from", "inf", "--home", home}, 2},
        {{"review", "png", folder, out, "--span", "1e308", "--home", home}, 2},
        {{"review", "png", folder, out, "--span", "nan", "--home", home}, 2},
        {{"review", "png", folder, out, "--width", "20000", "--height", "20000", "--home", home}, 1},
    };
    for (const Bad& b : bad) {
        const Result e = RunCli(b.args);
        EXPECT_EQ(e.code, b.code) << b.args.join(' ').toStdString() << "\n" << e.err.toStdString();
        EXPECT_FALSE(e.err.isEmpty()) << b.args.join(' ').toStdString();
    }
}
