#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Folvane/src/control_xml.h"
#include "Folvane/src/report_control.h"
#include "tests/Folvane/record_fixtures.h"
#include "tests/Mutrel/comma_locale.h"

namespace {

using namespace folvane;

// Parses `text` and gives its root element (kept alive by the fixture).
class Xml {
public:
    explicit Xml(const std::string& text) { m_doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8); }
    const TiXmlElement* Root() const { return m_doc.RootElement(); }

private:
    TiXmlDocument m_doc;
};

std::string ElementText(const TiXmlElement& e) {
    TiXmlPrinter printer;
    e.Accept(&printer);
    return printer.Str();
}

std::vector<std::string> ChildNames(const TiXmlElement* e) {
    std::vector<std::string> names;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) names.push_back(c->Value());
    return names;
}

TEST(ControlXml, ValueEncodings) {
    TiXmlElement e("V");
    xml::WriteColour(&e, "Black", 0xFF000000u);
    xml::WriteColour(&e, "Half", 0x80FF0000u);
    xml::WriteReal(&e, "Real", 1.0);
    xml::WriteReal(&e, "Small", -0.0000004);
    xml::WriteWholeReal(&e, "Size", 7.5);
    xml::WriteWholeReal(&e, "Neg", -45.7);
    xml::WriteWholeReal(&e, "Huge", 1e300);
    xml::WriteText(&e, "Text", QStringLiteral("血氧 <&>"));
    EXPECT_STREQ(e.Attribute("Black"), "-16777216");
    EXPECT_EQ(xml::ReadColour(&e, "Black"), 0xFF000000u);
    EXPECT_EQ(xml::ReadColour(&e, "Half"), 0x80FF0000u);
    EXPECT_STREQ(e.Attribute("Real"), "1.000000");
    EXPECT_STREQ(e.Attribute("Small"), "-0.000000");
    EXPECT_STREQ(e.Attribute("Size"), "7");
    EXPECT_EQ(xml::ReadReal(&e, "Size"), 7.0);
    EXPECT_STREQ(e.Attribute("Neg"), "-45");
    EXPECT_STREQ(e.Attribute("Huge"), "2147483647");
    EXPECT_EQ(xml::ReadText(&e, "Text"), QStringLiteral("血氧 <&>"));
    // Absent numbers are 0; text without a number is 0; the leading number counts.
    EXPECT_EQ(xml::ReadInt(&e, "Missing"), 0);
    EXPECT_EQ(xml::ReadReal(&e, "Missing"), 0.0);
    EXPECT_TRUE(xml::ReadText(&e, "Missing").isEmpty());
    struct Parse {
        const char* text;
        int asInt;
        double asReal;
    };
    for (const Parse& p : std::vector<Parse>{{"12abc", 12, 12.0}, {" -3", -3, -3.0}, {"+4.5", 4, 4.5}, {"abc", 0, 0.0},
                                             {"", 0, 0.0}, {"4278190080", -16777216, 4278190080.0}, {"1e3", 1, 1000.0}}) {
        EXPECT_EQ(xml::ParseInt(p.text), p.asInt) << p.text;
        EXPECT_EQ(xml::ParseReal(p.text), p.asReal) << p.text;
    }
}

TEST(ControlXml, NumbersIgnoreTheProcessLocale) {
    vtest::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma locale could be made";
    TiXmlElement e("V");
    xml::WriteReal(&e, "Real", 2.5);
    EXPECT_STREQ(e.Attribute("Real"), "2.500000");
    EXPECT_EQ(xml::ReadReal(&e, "Real"), 2.5);
}

TEST(ControlXml, ValidMaskDecidesWhichPartsAreWrittenInOrder) {
    FieldBase base = ftest::FullRecord(1);
    base.Header.ValidMask = 0x12;
    TiXmlElement e("FieldBase");
    xml::WriteFieldBase(&e, base);
    EXPECT_EQ(ChildNames(&e), (std::vector<std::string>{"ID", "Content", "LevelB"}));
    base.Header.ValidMask = kAllPartsMask;
    TiXmlElement all("FieldBase");
    xml::WriteFieldBase(&all, base);
    EXPECT_EQ(ChildNames(&all), (std::vector<std::string>{"ID", "BK", "Content", "Border", "Ruler", "LevelB", "LevelM",
                                                          "LevelT", "DrawFlowStr"}));
}

TEST(ControlXml, AValidMaskOf0ReadsEveryPartPresentAndNoneOnlyTheBorder) {
    {
        Xml doc(R"(<FieldBase><ID ID="4" CtrlType="3" GUID="{A}"/><Content><Data Text="T"/></Content>)"
                R"(<Border><BorderL Type="0"/></Border></FieldBase>)");
        FieldBase base;
        xml::ReadFieldBase(doc.Root(), base);
        EXPECT_EQ(base.Header.ValidMask, kNewValidMask);
        EXPECT_TRUE(base.Content.Data.Text.isEmpty());
        EXPECT_EQ(base.Border.BorderL.Type, 0);
    }
    for (const char* id : {R"(<ID ID="4" CtrlType="3" ValidMask="0" GUID="{A}"/>)"}) {
        const std::string text = std::string("<FieldBase>") + id +
                                 R"(<BK><Data HLineNUM="2" VLineNUM="0" ImagePath="x"/></BK>)"
                                 R"(<Content><Data DynEdit="1" Text="T"/></Content>)"
                                 R"(<LevelM><FigOrder Count="0"/><DrawLine Count="1"><ID0/></DrawLine></LevelM></FieldBase>)";
        Xml doc(text);
        FieldBase base;
        xml::ReadFieldBase(doc.Root(), base);
        EXPECT_EQ(base.Header.ValidMask, static_cast<int>(0x800000FFu)) << id;
        EXPECT_EQ(base.BK.Data.HLineNUM, 2) << id;
        EXPECT_EQ(base.Content.Data.Text, "T") << id;
        EXPECT_EQ(base.LevelM.DrawLine.size(), 1u) << id;
        EXPECT_EQ(base.Header.GUID, "{A}");
    }
    // A stored mask is honoured: Border alone is read.
    Xml doc(R"(<FieldBase><ID ID="1" ValidMask="-2147483616"/><Content><Data Text="T"/></Content></FieldBase>)");
    FieldBase base;
    xml::ReadFieldBase(doc.Root(), base);
    EXPECT_TRUE(base.Content.Data.Text.isEmpty());
}

TEST(ControlXml, CountsAndTheItemsPresentDisagree) {
    struct Case {
        const char* text;
        size_t points, lines, reals;
    };
    const std::vector<Case> cases = {
        // Points follow the "Pt" children, whatever "Count" says.
        {R"(<L><PtList Count="3"><Pt X="1" Y="1"/><Pt/><Pt/><Pt/><Pt/></PtList></L>)", 5, 0, 0},
        {R"(<L><PtList Count="5"><Pt/><Pt/><Pt/></PtList></L>)", 3, 0, 0},
        // Figure items missing from the count are skipped.
        {R"(<L><DrawLine Count="3"><ID0/><ID2/></DrawLine></L>)", 0, 2, 0},
        {R"(<L><DrawLine Count="2000000000"><ID0/></DrawLine></L>)", 0, 1, 0},
        {R"(<L><DrawLine Count="-4"><ID0/></DrawLine></L>)", 0, 0, 0},
        // Real items missing within the count read as 0.
        {R"(<L><Value Count="3" Value0="1.5"/></L>)", 0, 0, 3},
    };
    for (const Case& c : cases) {
        Xml doc(c.text);
        PointList points;
        if (const TiXmlElement* p = doc.Root()->FirstChildElement("PtList")) xml::ReadPoints(p, points);
        FigureLayer layer;
        xml::ReadLayer(doc.Root(), layer);
        std::vector<double> reals;
        if (const TiXmlElement* v = doc.Root()->FirstChildElement("Value")) xml::ReadReals(v, reals);
        EXPECT_EQ(points.size(), c.points) << c.text;
        EXPECT_EQ(layer.DrawLine.size(), c.lines) << c.text;
        EXPECT_EQ(reals.size(), c.reals) << c.text;
        if (c.reals == 3) {
            EXPECT_EQ(reals, (std::vector<double>{1.5, 0.0, 0.0}));
        }
    }
}

TEST(ControlXml, AnEmptyLayerStillWritesEveryList) {
    TiXmlElement e("LevelB");
    xml::WriteLayer(&e, FigureLayer{});
    const std::vector<std::string> expected = {"FigOrder", "DrawLine", "DrawBezier", "DrawRectangle", "DrawEllipse",
                                               "DrawPie", "DrawArc", "DrawPoly", "DrawCurve", "DrawCloseCurve",
                                               "DrawComplex", "DrawUnionComplex", "DrawFHisto", "DrawFPie", "DrawAutoWave"};
    EXPECT_EQ(ChildNames(&e), expected);
    for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) EXPECT_STREQ(c->Attribute("Count"), "0");
}

TEST(ControlXml, MissingChildrenTheReaderAssumesGiveDefaults) {
    Xml doc(R"(<Ruler><RulerL SmallVal="2"/></Ruler>)");
    RulerRecord ruler;
    xml::Read(doc.Root(), ruler);
    EXPECT_EQ(ruler.RulerL.SmallVal, 2.0);
    EXPECT_EQ(ruler.RulerL.RulerPen, PenRecord{});
    EXPECT_EQ(ruler.RulerL.RulerFont, FontRecord{});
    Xml pen(R"(<Pen Type="1" Width="2.5"/>)");
    PenRecord p;
    xml::Read(pen.Root(), p);
    EXPECT_EQ(p.Width, 2.5);
    EXPECT_EQ(p.PenBrush, BrushRecord{});
    // A control element without "FieldBase" keeps a new control's record.
    Xml empty("<Ctrl/>");
    ReportControl control;
    control.ReadElement(empty.Root());
    EXPECT_EQ(control.Base(), FieldBase{});
    CtrlHeader header;
    EXPECT_EQ(ReportControl::ReadHeaderOnly(empty.Root(), &header), 0);
    EXPECT_EQ(header, CtrlHeader{});
}

// A missing attribute keeps the record's default, which the record's table
// line gives: a font without Unit is in points, a pen without Width 1 wide.
TEST(ControlXml, MissingAttributesReadTheRecordsDefaults) {
    Xml doc(R"(<Content><Data/><Font><PenBrush/></Font><TAlign/></Content>)");
    ContentRecord content;
    content.Font.Unit = 7;  // read over: left as it is
    xml::Read(doc.Root(), content);
    EXPECT_EQ(content.Font.Unit, 7);
    FontRecord font;
    Xml bare(R"(<Font Size="12"/>)");
    xml::Read(bare.Root(), font);
    EXPECT_EQ(font.Size, 12.0);
    EXPECT_EQ(font.Unit, 3);
    EXPECT_EQ(font.FtName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.PenBrush.Type, -1);
    Xml pen(R"(<Pen Type="0"><PenBrush Type="0"/></Pen>)");
    PenRecord p;
    xml::Read(pen.Root(), p);
    EXPECT_EQ(p.Type, 0);
    EXPECT_EQ(p.Width, 1.0);
    EXPECT_EQ(p.PenBrush.ForeColor, kOpaqueBlack);
    EXPECT_EQ(p.PenBrush.BackColor, kOpaqueBlack);
    // Items of a list start from their defaults too.
    Xml order(R"(<LevelB><FigOrder Count="1"><ID0 ID="3"/></FigOrder><DrawLine Count="1"><ID0><Pen/></ID0></DrawLine></LevelB>)");
    FigureLayer layer;
    xml::ReadLayer(order.Root(), layer);
    ASSERT_EQ(layer.FigOrder.size(), 1u);
    EXPECT_EQ(layer.FigOrder[0].ValidMask, kNewValidMask);
    ASSERT_EQ(layer.DrawLine.size(), 1u);
    EXPECT_EQ(layer.DrawLine[0].Pen, PenRecord{});
}

// Every record's table gives the defaults a new record has.
TEST(ControlXml, TheTablesDefaultsAreTheRecordsDefaults) {
    auto same = [](auto fresh) {
        auto set = fresh;
        xml::SetTableDefaults(set);
        return set == fresh;
    };
#define FOLVANE_CHECK_DEFAULTS(Type) EXPECT_TRUE(same(Type{})) << #Type;
    FOLVANE_RECORDS_WITH_FIELDS(FOLVANE_CHECK_DEFAULTS)
#undef FOLVANE_CHECK_DEFAULTS
    // And each attribute of a table is named once.
    auto unique = [](auto table) {
        std::vector<std::string> names;
        for (const auto& f : table) names.emplace_back(f.name);
        std::sort(names.begin(), names.end());
        return std::adjacent_find(names.begin(), names.end()) == names.end();
    };
#define FOLVANE_CHECK_NAMES(Type) EXPECT_TRUE(unique(xml::FieldsOf(static_cast<const Type*>(nullptr)))) << #Type;
    FOLVANE_RECORDS_WITH_FIELDS(FOLVANE_CHECK_NAMES)
#undef FOLVANE_CHECK_NAMES
}

TEST(ControlXml, EveryRecordKindSurvivesAWriteAndARead) {
    const FieldBase full = ftest::FullRecord(7);
    TiXmlElement first("FieldBase");
    xml::WriteFieldBase(&first, full);
    FieldBase read;
    xml::ReadFieldBase(&first, read);
    // What the file stores comes back; a union figure comes back at its defaults.
    EXPECT_EQ(read.Header, full.Header);
    EXPECT_EQ(read.BK, full.BK);
    EXPECT_EQ(read.Content, full.Content);
    EXPECT_EQ(read.Border, full.Border);
    EXPECT_EQ(read.Ruler, full.Ruler);
    EXPECT_EQ(read.LevelB, full.LevelB);
    EXPECT_EQ(read.LevelM, full.LevelM);
    EXPECT_EQ(read.LevelT, full.LevelT);
    EXPECT_EQ(read.DrawFlowStr, full.DrawFlowStr);
    TiXmlElement second("FieldBase");
    xml::WriteFieldBase(&second, read);
    EXPECT_EQ(ElementText(first), ElementText(second));
}

TEST(ControlXml, WholeRealsLoseTheirFraction) {
    FieldBase base;
    base.Header.ValidMask = kAllPartsMask;
    base.Content.Font.Size = 10.5;
    base.Ruler.RulerB.LineLen = 3.9;
    PieFigure pie;
    pie.Data.StartAngle = 45.7;
    pie.Data.SweepAngle = -10.2;
    base.LevelB.DrawPie = {pie};
    base.BK.HPen.Width = 0.3333333;
    TiXmlElement e("FieldBase");
    xml::WriteFieldBase(&e, base);
    FieldBase read;
    xml::ReadFieldBase(&e, read);
    EXPECT_EQ(read.Content.Font.Size, 10.0);
    EXPECT_EQ(read.Ruler.RulerB.LineLen, 3.0);
    EXPECT_EQ(read.LevelB.DrawPie[0].Data.StartAngle, 45.0);
    EXPECT_EQ(read.LevelB.DrawPie[0].Data.SweepAngle, -10.0);
    EXPECT_EQ(read.BK.HPen.Width, 0.333333);  // six decimals
}

TEST(ControlXml, LayerListsAreAppendedAndKeepTheirLayer) {
    // A figure read from LevelT stays there whatever its stored FigLevel.
    Xml doc(R"(<FieldBase><ID ValidMask="8"/><LevelT><FigOrder Count="1"><ID0 ID="5"/></FigOrder>)"
            R"(<DrawLine Count="1"><ID0><Data><ID FigLevel="0"><CtrlID ID="5"/></ID></Data></ID0></DrawLine></LevelT></FieldBase>)");
    FieldBase base;
    base.LevelT.DrawLine = {ftest::Line(1, 2)};
    xml::ReadFieldBase(doc.Root(), base);
    ASSERT_EQ(base.LevelT.DrawLine.size(), 2u);
    EXPECT_EQ(base.LevelT.DrawLine[1].Data.Base.CtrlID.ID, 5);
    EXPECT_EQ(base.LevelT.FigOrder.size(), 1u);
    EXPECT_EQ(base.LevelT.FigOrder[0].ValidMask, kNewValidMask);  // absent: a new entry's default
}

}  // namespace
