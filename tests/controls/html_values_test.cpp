#include <gtest/gtest.h>

#include "controls/html_style_sheet.h"
#include "controls/html_values.h"

using namespace html;

namespace {

const LengthContext kContext{[] { return 8; }, 16, 96};

struct LengthCase {
    const char* text;
    int current;
    bool table;
    int expected;
};

}  // namespace

TEST(HtmlLengths, UnitsPercentagesAndTheSizeTable) {
    const LengthCase cases[] = {
        {"12pt", 16, true, 16},  {"2", 16, true, 10},     {"9", 16, true, 9},     {"150%", 16, true, 24},
        {"-4px", 2, false, 4},   {"2cm", 0, false, 75},   {"10mm", 0, false, 37}, {"1in", 0, false, 96},
        {"2pc", 0, false, 32},   {"3ex", 0, false, 24},   {"2em", 0, false, 32},  {"", 7, false, 7},
        {"0x10", 0, false, 16},  {"010", 0, false, 8},    {"7", 0, false, 7},     {"7", 0, true, 36},
        {"abc", 5, false, 0},    {"65%", 16, true, 10},
    };
    for (const LengthCase& c : cases)
        EXPECT_EQ(ParseLength(QString::fromLatin1(c.text), c.current, c.table, kContext), c.expected) << c.text;
}

TEST(HtmlColours, HexNumbersAndNames) {
    const ColorNames names = MakeColorNames();
    EXPECT_EQ(names.size(), 168u);
    const Color keep = RGB(1, 2, 3);
    EXPECT_EQ(ParseColor(u"#ff9900", keep, names), RGB(255, 153, 0));
    EXPECT_EQ(ParseColor(u"#f90", keep, names), keep);
    EXPECT_EQ(ParseColor(u"255", keep, names), RGB(255, 0, 0));
    EXPECT_EQ(ParseColor(u"0xff0000", keep, names), RGB(0, 0, 255));
    EXPECT_EQ(ParseColor(u"red", keep, names), RGB(255, 0, 0));
    EXPECT_EQ(ParseColor(u"Red", keep, names), keep);
    EXPECT_EQ(ParseColor(u"", keep, names), keep);
    EXPECT_EQ(ParseColor(u"lightgrey", keep, names), RGB(211, 211, 211));
    EXPECT_EQ(ParseColor(u"lightgray", keep, names), keep);
    EXPECT_EQ(ParseColor(u"darkslategray", keep, names), RGB(47, 79, 79));
    EXPECT_EQ(ParseColor(u"infotext", keep, names), SysColor(kColorInfoText));
}

TEST(HtmlDeclarations, ValuesEndAtBlanksUnlessQuoted) {
    const ColorNames names = MakeColorNames();
    HtmlStyle s;
    ApplyDeclarations(QStringLiteral("font-family: Courier New"), s, names, kContext);
    EXPECT_EQ(s.fontFamily, QStringLiteral("courier"));
    ApplyDeclarations(QStringLiteral("font-family: \"Courier New\""), s, names, kContext);
    EXPECT_EQ(s.fontFamily, QStringLiteral("courier new"));

    HtmlStyle t;
    ApplyDeclarations(QStringLiteral("font-weight:bold; COLOR:Red; text-decoration:underline,overline; "
                                     "background-color:#102030; margin:-4px; border-style:dotted"),
                      t, names, kContext);
    EXPECT_EQ(t.weight, 700);
    EXPECT_EQ(t.textColor, RGB(255, 0, 0));  // declarations are lower-cased first
    EXPECT_EQ(t.underline, 1);
    EXPECT_EQ(t.overline, 1);
    EXPECT_EQ(t.bkMode, kOpaque);
    EXPECT_EQ(t.bkColor, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(t.margin, 4);
    EXPECT_EQ(t.borderStyle, kBorderDotted);
    EXPECT_EQ(t.borderWidth, 1);
    ApplyDeclarations(QStringLiteral("border-width:0; text-decoration:none; unknown:1"), t, names, kContext);
    EXPECT_EQ(t.borderStyle, kBorderNone);
    EXPECT_EQ(t.underline + t.overline + t.strikeout, 0);
}

TEST(HtmlStyleSheet, SelectorListsAreNotSplitAndLaterRulesReplace) {
    StyleClasses classes;
    ParseStyleSheet(QStringLiteral("h1,h2 {color:red}\r\nP {x:1} p {y:2} .note {color:blue} empty {} broken {"),
                    &classes);
    EXPECT_EQ(classes.count(QStringLiteral("h1,h2")), 1u);
    EXPECT_EQ(classes.count(QStringLiteral("h2")), 0u);
    EXPECT_EQ(classes[QStringLiteral("p")], QStringLiteral("y:2"));
    EXPECT_EQ(classes.count(QStringLiteral(".note")), 1u);
    EXPECT_EQ(classes.count(QStringLiteral("empty")), 0u);
    EXPECT_EQ(classes.count(QStringLiteral("broken")), 0u);

    StyleClasses defaults;
    ParseStyleSheet(DefaultStyleSheet(), &defaults);
    EXPECT_EQ(defaults.size(), 17u);
    HtmlStyle pre;
    ApplyDeclarations(defaults[QStringLiteral("pre")], pre, MakeColorNames(), kContext);
    EXPECT_EQ(pre.fontFamily, QStringLiteral("courier"));
    EXPECT_EQ(pre.fontSize, 12);
    EXPECT_EQ(pre.bkColor, RGB(0xfb, 0xed, 0xbb));
}
