#include <gtest/gtest.h>

#include "tests/controls/html_fake_measurer.h"

using namespace html;
using htmltest::FakeDrawer;
using htmltest::MeasureText;

TEST(HtmlTableSharing, SpanExcessGoesEvenlyWithTheRestAtTheEnd) {
    struct Case {
        std::vector<int> sizes;
        int first, span, outer;
        bool last;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{10, 10, 10}, 0, 3, 40, true, {13, 13, 14}},   // columns: the last gets the rest
        {{10, 10}, 0, 2, 25, false, {13, 12}},          // rows: the first gets the rest
        {{5, 10, 10, 5}, 1, 2, 20, true, {5, 10, 10, 5}},  // wide enough already
        {{1, 2}, 1, 3, 99, true, {1, 2}},               // a span past the end changes nothing
    };
    for (const Case& c : cases) {
        std::vector<int> s = c.sizes;
        ShareSpanExcess(s, c.first, c.span, c.outer, c.last);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(HtmlTableSharing, DrawingExcessGoesToColumnsWithoutFixedWidth) {
    std::vector<int> w{50, 20, 30};
    EXPECT_TRUE(ShareTableExcess(w, {1, 0, 0}, 101));
    EXPECT_EQ(w, (std::vector<int>{50, 70, 81}));
    std::vector<int> fixedOnly{50};
    EXPECT_FALSE(ShareTableExcess(fixedOnly, {1}, 10));
    EXPECT_EQ(fixedOnly, std::vector<int>{50});
}

TEST(HtmlTable, SpansShareTheirExcessOverColumnsAndRows) {
    auto d = FakeDrawer();
    // Cells of one letter are 8 + 2 x 2 padding = 12 wide and 16 + 4 = 20 high.
    MeasureText(*d, QStringLiteral("<table><tr><td colspan=3 width=42 height=16></td><td rowspan=2 height=41>r</td></tr>"
                                   "<tr><td>a</td><td>b</td><td>c</td></tr></table>"));
    ASSERT_EQ(d->Tables().size(), 1u);
    const TableRecord& t = d->Tables()[0];
    EXPECT_EQ(t.columns, 4);
    EXPECT_EQ(t.rows, 2);
    EXPECT_EQ(t.columnWidths, (std::vector<int>{15, 15, 16, 12}));
    EXPECT_EQ(t.columnFixed, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(t.rowHeights, (std::vector<int>{23, 22}));
    EXPECT_EQ(t.Cell(0, 1).colSpan, -1);
    EXPECT_EQ(t.Cell(1, 3).rowSpan, -1);
    EXPECT_EQ(t.Cell(0, 3).rowSpan, 2);
    EXPECT_EQ(t.width, 58 + 3);   // columns + (columns - 1)
    EXPECT_EQ(t.height, 45 + 1);
}

TEST(HtmlTable, BorderWidthFollowsTheStyle) {
    struct Case {
        const char* attributes;
        int frame;  // what the border adds to the table width
    };
    const Case cases[] = {
        {"border=2", 4},
        {"border=2 borderstyle=dotted", 2},
        {"border=2 borderstyle=double", 6},
        {"border=0 borderstyle=solid", 2},  // in written order: the style then asks for width 1
        {"borderstyle=solid border=0", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        auto d = FakeDrawer();
        MeasureText(*d, QStringLiteral("<table %1><tr><td>a</td></tr></table>").arg(QLatin1String(c.attributes)));
        ASSERT_EQ(d->Tables().size(), 1u) << c.attributes;
        const int cellBorder = c.frame ? 2 : 0;  // cells inherit a border, of width 1
        EXPECT_EQ(d->Tables()[0].width, 12 + cellBorder + c.frame) << c.attributes;
    }
}

TEST(HtmlTable, ExtraRoomWidensTheFreeColumnOnly) {
    auto d = FakeDrawer();
    MeasureText(*d, QStringLiteral("<table><tr><td width=46><a href=l>L</a></td>"
                                   "<td align=right><a href=r>R</a></td></tr></table>"));
    ASSERT_EQ(d->Tables()[0].width, 50 + 12 + 1);
    htmltest::DrawText(*d, QRect(0, 0, 300, 40));
    ASSERT_EQ(d->LinkAreas().size(), 2u);
    EXPECT_EQ(d->LinkAreas()[0].left, 2);
    // The second column starts at 51 and takes all 237 extra pixels.
    EXPECT_EQ(d->LinkAreas()[1].right, 51 + 12 + 237 - 2);
}

TEST(HtmlTable, EachTableDrawsWithItsOwnMeasurements) {
    auto d = FakeDrawer();
    MeasureText(*d, QStringLiteral("<table><tr><td width=100 height=30>a</td></tr></table>"
                                   "<table cellspacing=3><tr><td><a href=x>L</a></td></tr></table>"));
    ASSERT_EQ(d->Tables().size(), 2u);
    EXPECT_EQ(d->Tables()[0].height, 34);
    htmltest::DrawText(*d, QRect(0, 0, 200, 100));
    ASSERT_EQ(d->LinkAreas().size(), 1u);
    // Below the first table, inside the second's spacing and padding.
    EXPECT_EQ(d->LinkAreas()[0].top, 34 + 3 + 2);
    EXPECT_EQ(d->LinkAreas()[0].left, 3 + 2);
}

TEST(HtmlTable, NestedTablesAndTextAroundThem) {
    auto d = FakeDrawer();
    const QSize s = MeasureText(*d, QStringLiteral("top<table><tr><td>x<table><tr><td>in</td></tr></table></td>"
                                                   "</tr></table>bottom"));
    ASSERT_EQ(d->Tables().size(), 2u);
    const TableRecord& inner = d->Tables()[1];
    EXPECT_EQ(inner.width, 16 + 4);
    const TableRecord& outer = d->Tables()[0];
    EXPECT_EQ(outer.width, inner.width + 4);
    EXPECT_EQ(outer.height, 16 + inner.height + 4);
    EXPECT_EQ(s.height(), 16 + outer.height + 16 + 1);
    EXPECT_EQ(s.width(), 48 + 1);  // "bottom" is the widest piece
}

TEST(HtmlTable, HugeSpansAreClippedToTheGrid) {
    auto d = FakeDrawer();
    const QSize s = MeasureText(*d, QStringLiteral("<table><tr><td colspan=5000 rowspan=99999>a</td>"
                                                   "<td>b</td></tr><tr><td>c</td></tr></table>"));
    ASSERT_EQ(d->Tables().size(), 1u);
    EXPECT_EQ(d->Tables()[0].columns, 1000);
    EXPECT_EQ(d->Tables()[0].Cell(0, 0).rowSpan, 2);
    EXPECT_GT(s.width(), 0);
}

// Lengths near INT_MAX overflowed the layout's sums ("2 * border",
// "3 * spacing", "size + 8"): they are held, and the layout stays inside int.
TEST(HtmlTable, HugeLengthsAreHeldAndNothingOverflows) {
    const char* const markups[] = {
        "<table border=2147483647><tr><td>a</td></tr></table>",
        "<table cellspacing=2147483647 cellpadding=2147483647><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
        "<table><tr><td width=2147483647>a</td><td width=2147483647>b</td><td colspan=2 width=2147483647>c</td></tr></table>",
        "<hr size=2147483647><hr width=2147483647in><hr width=2147483647%><hr width=2147483647%>",
        "<table><tr><td><table border=99999999in><tr><td>x</td></tr></table></td></tr></table>",
    };
    for (const char* m : markups) {
        SCOPED_TRACE(m);
        auto d = FakeDrawer();
        const QSize s = MeasureText(*d, QString::fromLatin1(m));
        EXPECT_GE(s.width(), 0);
        EXPECT_GE(s.height(), 0);
        EXPECT_LE(s.width(), 1 << 30);
        EXPECT_LE(s.height(), 1 << 30);
        htmltest::DrawText(*d, QRect(0, 0, 40, 40));
    }
    EXPECT_EQ(ParseLength(u"2147483647in", 0, false, {}), kMaxLength);
    EXPECT_EQ(ParseLength(u"4294967295", 0, false, {}), kMaxLength);
    EXPECT_EQ(ParseLength(u"12pt", 0, false, {}), 16);
}
