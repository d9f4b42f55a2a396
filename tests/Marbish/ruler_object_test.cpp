#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "Folvane/src/property_records.h"
#include "Marbish/src/i_ruler.h"
#include "Marbish/src/marbish_globals.h"
#include "Marbish/src/ruler_app.h"
#include "Marbish/src/ruler_renderer.h"
#include "platform/gdi/dc.h"
#include "tests/Mutrel/elf_needed.h"
#include "tests/Mutrel/engine_library.h"

namespace {

using marbish::RulerDrawing;
using marbish::RulerRenderer;

class RulerTest : public ::testing::Test {
protected:
    void SetUp() override { m_app.InitInstance(); }
    void TearDown() override { m_app.ExitInstance(); }

    static folvane::PageInfoRecord Paper(int mask, int kind, int unit, int direction) {
        folvane::PageInfoRecord info;
        info.Mask = mask;
        info.PaperType = kind;
        info.Unit = unit;
        info.PaperDirect = direction;
        return info;
    }

    marbish::RulerApp m_app;
};

std::vector<QString> Texts(const RulerDrawing& d) {
    std::vector<QString> t;
    for (const auto& l : d.Labels) t.push_back(l.Text);
    return t;
}

// Ticks only (the marker is the last line).
std::vector<QLine> Ticks(const RulerDrawing& d) {
    std::vector<QLine> t;
    for (const auto& l : d.Lines)
        if (!l.Marker) t.push_back(l.Line);
    return t;
}

TEST_F(RulerTest, PaperSizesComeFromTheSharedTableAndTurnWithTheDirection) {
    struct Case {
        int mask, kind, direction;
        double width, height;
    } cases[] = {
        {0x7, 0, 0, 210.0, 297.1}, {0x7, 0, 1, 297.1, 210.0}, {0x7, 13, 0, 432.1, 279.1},
        {0x7, 39, 1, 533.1, 381.1}, {0x7, 40, 0, 0.0, 0.0},   {0x7, -1, 0, 0.0, 0.0},
        {0x7, 0, 2, 210.0, 297.1},  // only direction 1 turns the paper
    };
    for (const Case& c : cases) {
        RulerRenderer ruler;
        const auto info = Paper(c.mask, c.kind, 0, c.direction);
        ruler.SetPaper(&info);
        EXPECT_DOUBLE_EQ(ruler.PaperWidthMm(), c.width) << c.kind << "/" << c.direction;
        EXPECT_DOUBLE_EQ(ruler.PaperHeightMm(), c.height) << c.kind << "/" << c.direction;
    }
}

TEST_F(RulerTest, SetPaperMergesByTheFlagsWord) {
    RulerRenderer ruler;
    EXPECT_EQ(ruler.PaperWidthMm(), 0.0);
    const auto a5 = Paper(0x7, 15, 0, 0);
    ruler.SetPaper(&a5);
    // No paper-kind bit: the kind stays A5; the direction bit turns it.
    const auto turned = Paper(0x4, 0, 4, 1);
    ruler.SetPaper(&turned);
    EXPECT_EQ(ruler.PageInfo().PaperType, 15);
    EXPECT_EQ(ruler.PageInfo().Unit, 0);
    EXPECT_DOUBLE_EQ(ruler.PaperWidthMm(), 210.0);
    EXPECT_DOUBLE_EQ(ruler.PaperHeightMm(), 148.0);
}

TEST_F(RulerTest, HorizontalMillimetreTicksAndLabels) {
    RulerRenderer ruler;
    const auto a4 = Paper(0x7, 0, 0, 0);
    ruler.SetPaper(&a4);
    ruler.SetHorzRect({0, 10, 900, 30});
    ruler.SetHorzOrigin(40, 840);  // 4 pixels per millimetre
    ruler.SetHorzShift(123, 456);
    const RulerDrawing d = ruler.HorzDrawing();
    const auto ticks = Ticks(d);
    ASSERT_EQ(ticks.size(), 211u + 22u);  // 0..210 mm short, every 10 mm long as well
    EXPECT_EQ(ticks[0], QLine(40, 40, 40, 35));   // bottom 40, height / 6 = 5
    EXPECT_EQ(ticks[1], QLine(40, 40, 40, 30));   // height / 3 = 10
    EXPECT_EQ(ticks[2], QLine(44, 40, 44, 35));
    EXPECT_EQ(ticks.back(), QLine(880, 40, 880, 30));
    const auto texts = Texts(d);
    ASSERT_EQ(texts.size(), 22u);
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts[1], "10");
    EXPECT_EQ(texts.back(), "210");
    EXPECT_EQ(d.Labels[1].At, QPoint(80, 30));
    EXPECT_EQ(d.Labels[1].Alignment, 1);      // centred
    EXPECT_EQ(d.Labels[1].LineAlignment, 2);  // standing on the point
    ASSERT_TRUE(d.Lines.back().Marker);
    EXPECT_EQ(d.Lines.back().Line, QLine(123, 10, 123, 40));
}

TEST_F(RulerTest, MillimetreCountRoundsThePaperAndPositionsTruncateOrRound) {
    RulerRenderer ruler;
    const auto a3 = Paper(0x7, 1, 0, 0);  // 297.1 wide: ticks 0..297
    ruler.SetPaper(&a3);
    ruler.SetHorzRect({0, 0, 400, 30});
    ruler.SetHorzOrigin(0, 100);
    ruler.SetVertRect({0, 0, 30, 400});
    ruler.SetVertOrigin(0, 100);
    const auto h = Ticks(ruler.HorzDrawing());
    EXPECT_EQ(h.size(), 298u + 30u);
    // 100 px over 297.1 mm: 1 mm is 0.3366 px; 2 mm 0.673 truncates to 0 horizontally,
    // and 420.1 mm high over 100 px puts 2 mm at 0.476, 3 mm at 0.714, rounded to 0 and 1.
    EXPECT_EQ(h[3].x1(), 0);
    const auto v = Ticks(ruler.VertDrawing());
    EXPECT_EQ(v.size(), 421u + 43u);
    EXPECT_EQ(v[0], QLine(30, 0, 25, 0));
    EXPECT_EQ(v[1], QLine(30, 0, 20, 0));
    EXPECT_EQ(v[3].y1(), 0);  // 2 mm
    EXPECT_EQ(v[4].y1(), 1);  // 3 mm
    const RulerDrawing vd = ruler.VertDrawing();
    EXPECT_EQ(vd.Labels[0].Alignment, 2);
    EXPECT_EQ(vd.Labels[0].LineAlignment, 1);
    EXPECT_EQ(vd.Labels[0].At, QPoint(20, 0));
}

TEST_F(RulerTest, PixelTicksEveryTenLabelsEveryHundred) {
    RulerRenderer ruler;
    const auto px = Paper(0x7, 0, 4, 0);
    ruler.SetPaper(&px);
    ruler.SetHorzRect({0, 0, 400, 24});
    ruler.SetHorzOrigin(50, 250);
    const RulerDrawing d = ruler.HorzDrawing();
    const auto ticks = Ticks(d);
    ASSERT_EQ(ticks.size(), 25u + 3u);  // 0..240, long at 0, 100, 200
    EXPECT_EQ(ticks[0], QLine(50, 24, 50, 18));
    EXPECT_EQ(ticks[1], QLine(50, 24, 50, 16));
    EXPECT_EQ(ticks.back().x1(), 290);
    EXPECT_EQ(Texts(d), (std::vector<QString>{"0", "100", "200"}));
}

TEST_F(RulerTest, EmptySpansUnknownUnitsAndNoPaperLeaveLittle) {
    RulerRenderer fresh;
    fresh.SetHorzRect({0, 0, 100, 30});
    fresh.SetHorzOrigin(20, 80);
    const RulerDrawing none = fresh.HorzDrawing();  // 0 x 0 mm paper: one tick pair at 0
    EXPECT_EQ(Texts(none), std::vector<QString>{"0"});
    EXPECT_EQ(Ticks(none).front().x1(), 0);

    RulerRenderer ruler;
    const auto unit5 = Paper(0x7, 0, 5, 0);
    ruler.SetPaper(&unit5);
    ruler.SetHorzRect({0, 0, 100, 30});
    ruler.SetHorzOrigin(20, 80);
    EXPECT_EQ(ruler.HorzDrawing().Lines.size(), 1u);  // only the marker
    const auto a4 = Paper(0x7, 0, 0, 0);
    ruler.SetPaper(&a4);
    ruler.SetHorzOrigin(20, 0);
    ruler.SetVertOrigin(20, -5);
    EXPECT_EQ(ruler.HorzDrawing().Lines.size(), 1u);
    ASSERT_EQ(ruler.VertDrawing().Lines.size(), 1u);
    EXPECT_EQ(ruler.VertDrawing().Lines[0].Line, QLine(0, 0, 0, 0));  // marker at 0
}

TEST_F(RulerTest, DrawsBlackTicksAndARedMarkerOnTheDevice) {
    RulerRenderer ruler;
    const auto a4 = Paper(0x7, 0, 0, 0);
    ruler.SetPaper(&a4);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::CDC dc(&painter);
        ruler.SetHorzRect({0, 0, 300, 30});
        ruler.SetHorzOrigin(40, 210);  // 1 px per millimetre
        ruler.SetHorzShift(145, 0);
        ruler.SetVertRect({0, 40, 30, 260});
        ruler.SetVertOrigin(40, 259);
        ruler.SetVertShift(0, 200);
        EXPECT_EQ(ruler.DrawHorzRuler(&dc), 0);
        EXPECT_EQ(ruler.DrawVertRuler(&dc), 0);
    }
    // Lines are smoothed: a colour dominates its pixel rather than filling it exactly.
    const auto red = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 200 && c.green() == c.blue();
    };
    const auto dark = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 100; };
    EXPECT_TRUE(red(145, 5));  // horizontal marker
    EXPECT_TRUE(red(15, 200));  // vertical marker
    EXPECT_TRUE(dark(40, 27));  // the 0 mm ticks
    EXPECT_TRUE(dark(27, 40));
    EXPECT_FALSE(dark(100, 35));  // below the ruler
    int text = 0;  // label text above the long ticks
    for (int y = 0; y < 20; ++y)
        for (int x = 30; x < 60; ++x) text += dark(x, y);
    EXPECT_GT(text, 0);
}

TEST(RulerLibrary, ExportsOnlyTheFactoryAndAnswersItsIds) {
    vtest::EngineLibrary lib("libMarbish.so");
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    auto create = lib.Bind<CreateRulerObjectFunc>("CreateRulerObject");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(lib.Bind<void*>("_ZN7marbish13g_pConvObjectE"), nullptr);
    IRuler* ruler = create();
    ASSERT_NE(ruler, nullptr);
    for (int id : {1, 20}) {
        const auto a = vtest::Query(ruler, id);
        EXPECT_EQ(a.result, 0);
        EXPECT_EQ(a.pointer, ruler);
    }
    for (int id : {0, 2, 17, 21}) {
        const auto a = vtest::Query(ruler, id);
        EXPECT_EQ(a.result, 2);
        EXPECT_EQ(a.pointer, nullptr);
    }
    ruler->ObjectAddRef();
    ruler->ObjectRelease();
    vtest::ExpectNeedsOnly("libMarbish.so", {"libMutrel.so"});
}

}  // namespace
