#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(RulerCli, DrawsBothRulersAroundThePaper) {
    vtest::TempDir dir;
    struct Case {
        int paper, direction;
        const char* mm;
    } cases[] = {{0, 0, "210.0 x 297.1 mm"}, {0, 1, "297.1 x 210.0 mm"}, {13, 0, "432.1 x 279.1 mm"}};
    for (const Case& c : cases) {
        const QString out = dir.path() + QString("/r%1_%2.png").arg(c.paper).arg(c.direction);
        const vtest::CliResult r = vtest::RunCli({"ruler", "png", out, "--paper", QString::number(c.paper),
                                                  "--direction", QString::number(c.direction)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.mm)) << r.out.toStdString();
        const QImage image(out);
        ASSERT_FALSE(image.isNull());
        // The paper at 96 dpi with the rulers and a margin around it.
        const bool wide = c.direction == 1 || c.paper == 13;
        EXPECT_EQ(image.width() > image.height(), wide);
        int ticks = 0;  // dark pixels along the horizontal ruler's bottom rows
        for (int x = 0; x < image.width(); ++x) ticks += image.pixelColor(x, 26).lightness() < 128;
        EXPECT_GT(ticks, 100);
    }
}

TEST(RulerCli, RefusesUnknownPapersAndMissingArguments) {
    vtest::TempDir dir;
    const QString out = dir.path() + "/r.png";
    const vtest::CliResult unknown = vtest::RunCli({"ruler", "png", out, "--paper", "40", "--direction", "0"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("paper kind 40")) << unknown.err.toStdString();
    EXPECT_EQ(vtest::RunCli({"ruler", "png", out, "--paper", "0"}).code, 2);
    EXPECT_EQ(vtest::RunCli({"ruler", "svg", out, "--paper", "0", "--direction", "0"}).code, 2);
    EXPECT_EQ(vtest::RunCli({"ruler", "png", out, "--paper", "x", "--direction", "0"}).code, 2);
}

}  // namespace
