// The severity bars of the TX41 report: segment boundaries, the marker and
// where the threshold values go.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "print/severity_bar.h"

using namespace platform;

namespace {

// w = 2000, h = 350: the bar runs from 1100 to 2900 (1800 units), 2200..2250.
const CRect kRect(1000, 2000, 3000, 2350);

}  // namespace

TEST(Tx41SeverityBar, AhiBoundariesAndMarkerOverFiftyEventsPerHour) {
    const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::Ahi, kRect, 0, 5, 15, 30);
    EXPECT_EQ(g.x0, 1100);
    EXPECT_EQ(g.x1, 2900);
    EXPECT_EQ(g.y0, 2200);
    EXPECT_EQ(g.y1, 2250);
    EXPECT_FLOAT_EQ(g.f, 36.0f);
    EXPECT_EQ(g.e, (std::array<int, 3>{1280, 1640, 2180}));
    const struct {
        double ahi;
        int marker;
    } markers[] = {{0, 1100}, {16.25, 1685}, {49.99, 2899}, {50, 2900}, {87.3, 2900}};
    for (const auto& m : markers)
        EXPECT_EQ(SeverityBarLayout(SeverityScale::Ahi, kRect, m.ahi, 5, 15, 30).marker, m.marker) << m.ahi;
    // A severe threshold past the scale closes the red segment at the end.
    EXPECT_EQ(SeverityBarLayout(SeverityScale::Ahi, kRect, 0, 5, 15, 60).e[2], 2900);
    // A width the single-precision factor cannot carry exactly: fifty and
    // more still meet at one place, at or one unit left of the end.
    const CRect odd(0, 0, 1999, 350);
    const SeverityBarGeometry o = SeverityBarLayout(SeverityScale::Ahi, odd, 50, 5, 15, 30);
    EXPECT_EQ(SeverityBarLayout(SeverityScale::Ahi, odd, 120, 5, 15, 30).marker, o.marker);
    EXPECT_GE(o.marker, o.x1 - 1);
    EXPECT_LE(o.marker, o.x1);
}

TEST(Tx41SeverityBar, LowestSpO2CountsDownFromOneHundredAndStopsAtSeventy) {
    const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::LowestSpO2, kRect, 100, 90, 85, 80);
    EXPECT_FLOAT_EQ(g.f, 60.0f);
    EXPECT_EQ(g.e, (std::array<int, 3>{1700, 2000, 2300}));
    const struct {
        int lowest;
        int marker;
    } markers[] = {{100, 1100}, {86, 1940}, {70, 2900}, {69, 2900}, {0, 2900}, {104, 1100}};
    for (const auto& m : markers)
        EXPECT_EQ(SeverityBarLayout(SeverityScale::LowestSpO2, kRect, m.lowest, 90, 85, 80).marker, m.marker)
            << m.lowest;
}

TEST(Tx41SeverityBar, ThresholdValuesThatDoNotFitAreLeftOutOrMovedBesideTheirBoundary) {
    const SeverityBarGeometry ahi = SeverityBarLayout(SeverityScale::Ahi, kRect, 0, 5, 15, 30);
    // Segments: 180, 360, 540, 720 wide; a text fits while half of it is
    // under half of both neighbours.
    const struct {
        std::array<int, 3> widths;
        std::array<std::optional<int>, 3> x;
    } ahiCases[] = {
        {{40, 40, 40}, {1280, 1640, 2180}},
        {{180, 180, 180}, {std::nullopt, 1640, 2180}},  // 90 is not under 90
        {{178, 360, 540}, {1280, std::nullopt, std::nullopt}},
    };
    for (const auto& c : ahiCases) EXPECT_EQ(SeverityThresholdLabelX(SeverityScale::Ahi, ahi, c.widths), c.x);

    // SpO2: boundaries 1700, 2000, 2300 (150 to half a neighbour).
    const SeverityBarGeometry spo2 = SeverityBarLayout(SeverityScale::LowestSpO2, kRect, 90, 90, 85, 80);
    const struct {
        std::array<int, 3> widths;
        std::array<std::optional<int>, 3> x;
    } spo2Cases[] = {
        {{100, 100, 100}, {1650, 1950, 2250}},  // centred
        {{300, 300, 300}, {1400, 1850, 2300}},  // mild ends at, severe starts at its boundary
    };
    for (const auto& c : spo2Cases)
        EXPECT_EQ(SeverityThresholdLabelX(SeverityScale::LowestSpO2, spo2, c.widths), c.x);

    EXPECT_EQ(SeverityThresholdText(SeverityScale::Ahi, 15), QStringLiteral("15"));
    EXPECT_EQ(SeverityThresholdText(SeverityScale::LowestSpO2, 85), QStringLiteral("85%"));
    EXPECT_EQ(SeverityValueText(SeverityScale::Ahi, 16.254), QStringLiteral("16.25"));
    EXPECT_EQ(SeverityValueText(SeverityScale::LowestSpO2, 86), QStringLiteral("86%"));
}

TEST(Tx41SeverityBar, DrawsTheFourColoursAndTheMarkerLine) {
    QImage image(3100, 2400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::Ahi, kRect, 16.25, 5, 15, 30);
        DrawSeverityBar(&dc, SeverityScale::Ahi, g, 16.25, {5, 15, 30});
    }
    const int y = 2225;
    EXPECT_EQ(QColor(image.pixel(1150, y)), ColorFromRef(kSeverityColours[0]));
    EXPECT_EQ(QColor(image.pixel(1500, y)), ColorFromRef(kSeverityColours[1]));
    EXPECT_EQ(QColor(image.pixel(2000, y)), ColorFromRef(kSeverityColours[2]));
    EXPECT_EQ(QColor(image.pixel(2800, y)), ColorFromRef(kSeverityColours[3]));
    EXPECT_EQ(QColor(image.pixel(1050, y)), QColor(Qt::white));  // the margin left of the bar
    // The marker rises from the bar's bottom to 20 units above its top.
    EXPECT_EQ(QColor(image.pixel(1685, 2190)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(1685, 2170)), QColor(Qt::white));
}

TEST(Tx41SeverityBar, MarkerLineEndsBelowItsValueLabel) {
    // kRect's bar: top 2200, b = 50, so the label's top is set at 2115.
    const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::Ahi, kRect, 16.25, 5, 15, 30);
    struct Case {
        int labelHeight, dpi;
        SeverityMarkerPlace at;
    };
    const Case cases[] = {
        {40, 600, {2180, 2115}},   // room to spare: where the layout sets them
        {60, 600, {2183, 2115}},   // a taller label: the line ends 8 units below it
        {50, 600, {2180, 2115}},   // just fits with the gap
        {50, 1200, {2181, 2115}},  // twice the dots, twice the gap
        {90, 600, {2192, 2094}},   // no room above the bar: the label moves up instead
    };
    for (const Case& c : cases) {
        const SeverityMarkerPlace at = SeverityMarkerLayout(g, c.labelHeight, c.dpi);
        EXPECT_EQ(at.lineTop, c.at.lineTop) << c.labelHeight << " @" << c.dpi;
        EXPECT_EQ(at.labelTop, c.at.labelTop) << c.labelHeight << " @" << c.dpi;
    }
}

TEST(Tx41SeverityBar, GapBetweenMarkerAndLabelOnASixHundredDotPage) {
    QImage image(3100, 2400, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(600 / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::Ahi, kRect, 16.25, 5, 15, 30);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        LOGFONT font;
        font.lfHeight = 80;  // the label's foot reaches the line's fixed top
        font.lfFaceName = QStringLiteral("Arial");
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);  // as on the report page
        DrawSeverityBar(&dc, SeverityScale::Ahi, g, 16.25, {5, 15, 30});
    }
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // The label's lowest ink, away from the marker's own column.
    int labelBottom = -1;
    for (int y = g.y0 - 1; y > g.y0 - 200 && labelBottom < 0; --y)
        for (int x = g.marker - 60; x < g.marker + 300; ++x)
            if (std::abs(x - g.marker) > 3 && dark(x, y)) {
                labelBottom = y;
                break;
            }
    ASSERT_GT(labelBottom, 0);
    // The line still stands above the bar, and ends short of the label.
    EXPECT_TRUE(dark(g.marker, g.y0 - 2));
    int lineTop = g.y0 - 2;
    while (lineTop > 0 && dark(g.marker, lineTop - 1)) --lineTop;
    EXPECT_GE(lineTop - labelBottom, 4) << "line top " << lineTop << ", label bottom " << labelBottom;
}
