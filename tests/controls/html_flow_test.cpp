#include <gtest/gtest.h>

#include "controls/html_markup.h"
#include "tests/controls/html_fake_measurer.h"

using namespace html;
using htmltest::FakeDrawer;
using htmltest::Measured;
using htmltest::MeasureText;

namespace {

// The texts measured as pieces (the fake logs every extent it is asked for).
QStringList Pieces(const std::vector<Measured>& log) {
    QStringList out;
    for (const Measured& m : log) out << m.text;
    return out;
}

}  // namespace

TEST(HtmlPreprocess, EntitiesInNameOrderThenLineBreaksAndTabs) {
    const EntityTable e = MakeEntityTable();
    EXPECT_EQ(e.size(), 13u);
    EXPECT_EQ(Preprocess(QStringLiteral("&amp;lt;"), e), QStringLiteral("<<"));
    EXPECT_EQ(Preprocess(QStringLiteral("a\r\nb\tc"), e), QStringLiteral("a<br>b<t>c"));
    EXPECT_EQ(Preprocess(QStringLiteral("&euro;&nbsp;&quot;&trade;&bogus;"), e),
              QString(QChar(0x20AC)) + QStringLiteral(" \"") + QChar(0x2122) + QStringLiteral("&bogus;"));
}

TEST(HtmlTokenizer, EscapedBracketsUnknownTagsAndMissingCloses) {
    struct Case {
        const char* markup;
        const char* pieces;  // what is laid out as text, pieces joined by "|"
    };
    const Case cases[] = {
        {"&lt;b&gt;", "<b>"},
        {"<b>x</b>", "x"},
        {"a<<b", "a<b"},
        {"a<b", "ab"},        // a "<" without ">" is dropped
        {"a<>b", "a|b"},
        {"ab<", "ab<"},       // a last "<" is text
        {"<B>x", "x"},        // capitals are no tag, and the tag is skipped
        {"<blink>y</blink>", "y"},
    };
    for (const Case& c : cases) {
        std::vector<Measured> log;
        auto d = FakeDrawer(&log);
        MeasureText(*d, QString::fromUtf8(c.markup));
        EXPECT_EQ(Pieces(log).join(u'|'), QString::fromUtf8(c.pieces)) << c.markup;
    }
}

TEST(HtmlStyleStack, ClosingTagsCloseOnlyTheirOwnStyleName) {
    std::vector<Measured> log;
    auto d = FakeDrawer(&log);
    MeasureText(*d, QStringLiteral("<b>one</i>two</b>three<i>four</em>five<vcenter>six</bottom>seven"));
    ASSERT_EQ(log.size(), 7u);
    EXPECT_GT(log[0].font.weight, 400);  // one
    EXPECT_GT(log[1].font.weight, 400);  // two: </i> does not close <b>
    EXPECT_EQ(log[2].font.weight, 400);  // three
    EXPECT_TRUE(log[3].font.italic);     // four
    EXPECT_FALSE(log[4].font.italic);    // five: </em> closes <i>
}

TEST(HtmlStyleTags, FontAttributesAndClassTags) {
    std::vector<Measured> log;
    auto d = FakeDrawer(&log);
    MeasureText(*d, QStringLiteral("<font face=Arial size=5 style=\"bi-b\">a</font><h1>b</h1>"
                                   "<span class=cpp-comment>c</span><b><b>d"));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].font.family, QStringLiteral("Arial"));
    EXPECT_EQ(log[0].font.size, 18);
    EXPECT_EQ(log[0].font.weight, 400);  // "-b" after "b"
    EXPECT_TRUE(log[0].font.italic);
    EXPECT_EQ(log[1].font.weight, 700);
    EXPECT_EQ(log[1].font.size, 18);     // 14pt at 96 dpi
    EXPECT_TRUE(log[2].font.italic);
    EXPECT_EQ(log[3].font.weight, 900);  // doubled twice, at most 900
}

struct FlowCase {
    const char* markup;
    int width;   // measured, without the extra pixel
    int height;
    int lines;
};

TEST(HtmlFlow, LineBreaksTabsAndRules) {
    const FlowCase cases[] = {
        {"a\nb", 8, 32, 2},
        {"a<br=3>b", 8, 64, 2},        // 16 x 3 to the second line, then its 16
        {"a<br=0>b", 8, 32, 2},
        {"abcde<t>f", 72, 16, 1},      // x 40 moves to the stop at 64
        {"abcd<t>f", 72, 16, 1},       // 32 is a stop: on to 64
        {"a<t=2>f", 72, 16, 1},
        {"<hr size=20>", 1, 28, 1},    // percentage rule: 1 pixel, thickness + 8
        {"<hr width=50 size=2>", 50, 10, 1},
        {"<b></b><font>", 0, 0, 0},    // tags that draw nothing
        {"", 0, 0, 0},
    };
    for (const FlowCase& c : cases) {
        auto d = FakeDrawer();
        const QSize s = MeasureText(*d, QString::fromUtf8(c.markup));
        const int extra = s.isEmpty() ? 0 : 1;
        EXPECT_EQ(s.width() - extra, c.width) << c.markup;
        EXPECT_EQ(s.height() - extra, c.height) << c.markup;
        EXPECT_EQ(static_cast<int>(d->Lines().size()), c.lines) << c.markup;
    }
}

TEST(HtmlFlow, NothingToDrawEmptiesTheText) {
    auto d = FakeDrawer();
    EXPECT_EQ(MeasureText(*d, QStringLiteral("<b><i></i></b>")), QSize(0, 0));
    EXPECT_TRUE(d->Text().isEmpty());
    const QImage image = htmltest::DrawText(*d, QRect(0, 0, 20, 20));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST(HtmlFlow, AlignmentAndTextTransform) {
    std::vector<Measured> log;
    auto d = FakeDrawer(&log);
    MeasureText(*d, QStringLiteral("<center>ab</center>\n<right>c</right>\n<font>x</font>"));
    ASSERT_EQ(d->Lines().size(), 3u);
    EXPECT_EQ(d->Lines()[0].hAlign, kAlignCenter);
    EXPECT_EQ(d->Lines()[1].hAlign, kAlignRight);
    EXPECT_EQ(d->Lines()[2].hAlign, kAlignLeft);

    d->SetStyleSheet(QStringLiteral("body {text-transform:capitalize}"));
    log.clear();
    MeasureText(*d, QStringLiteral("hELLO wORLD"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].text, QStringLiteral("Hello World"));
}

TEST(HtmlFlow, WrapsAtBreakCharactersWhenAWrapWidthIsSet) {
    std::vector<Measured> log;
    auto d = FakeDrawer(&log);
    d->SetWrapWidth(80);  // ten characters
    const QSize s = MeasureText(*d, QStringLiteral("one two three fourfivesixseven"));
    EXPECT_EQ(s.width(), 81);
    ASSERT_EQ(d->Lines().size(), 4u);
    EXPECT_EQ(d->Lines()[0].width, 56);  // "one two" without its trailing blank
    EXPECT_EQ(d->Lines()[0].wrapped, 1);
    EXPECT_EQ(d->Lines()[1].width, 40);  // "three"
    EXPECT_EQ(d->Lines()[2].width, 80);  // cut character by character
    EXPECT_EQ(d->Lines()[3].wrapped, 0);
}

TEST(HtmlFlow, DrawingCutsWrappedLinesWhereMeasuringDid) {
    // A centred rule and justified text: drawing shifts and spreads them, yet
    // keeps the measured lines.
    auto d = FakeDrawer();
    d->SetWrapWidth(80);
    MeasureText(*d, QStringLiteral("ab<hr size=1>cd\n<justify><a href=x>aa bb cc dd ee ff</a></justify>"));
    const std::vector<LineRecord> measured = d->Lines();
    ASSERT_EQ(measured.size(), 3u);
    htmltest::DrawText(*d, QRect(0, 0, 80, 200));
    ASSERT_EQ(d->LinkAreas().size(), 2u);
    EXPECT_EQ(d->LinkAreas()[0].top, measured[0].height);
    EXPECT_EQ(d->LinkAreas()[0].right, 80);  // the wrapped line is spread to the full width
    EXPECT_EQ(d->LinkAreas()[1].top, measured[0].height + measured[1].height);
}
