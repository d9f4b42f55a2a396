#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "print/spo2_text.h"

using namespace platform;

TEST(SpO2Text, SplitsEverySpO2) {
    const struct {
        const char* text;
        std::vector<std::pair<QString, bool>> runs;
    } cases[] = {
        {"Pulse", {{"Pulse", false}}},
        {"SpO2", {{"SpO", false}, {"2", true}}},
        {"Lowest SpO2 (%)", {{"Lowest SpO", false}, {"2", true}, {" (%)", false}}},
        {"SpO2/SpO2", {{"SpO", false}, {"2", true}, {"/SpO", false}, {"2", true}}},
        {"", {{"", false}}},
    };
    for (const auto& c : cases) {
        const std::vector<SpO2TextRun> runs = SplitSpO2Text(c.text);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].subscript, c.runs[i].second) << c.text;
        }
    }
}

TEST(SpO2Text, TurnedTitleStaysOnItsLine) {
    // Running up the page from the point: all ink above it and right of it.
    QImage image(200, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    CDC dc(&p);
    dc.SetBkMode(TRANSPARENT);
    LOGFONT lf;
    lf.lfHeight = 200;  // 20 points
    lf.lfEscapement = lf.lfOrientation = 900;
    lf.lfFaceName = "Arial";
    DrawTextSpO2(nullptr, &dc, "Pulse SpO2", QPoint(50, 350), lf, 0, 0);
    p.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_LE(ink.bottom(), 351);
    EXPECT_GE(ink.left(), 49);
}
