#include "Folvane/src/control_xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Folvane/src/folvane_globals.h"

namespace folvane::xml {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A hand-edited "Count" cannot make a value list take more memory than this.
constexpr int kMaxListItems = 1 << 20;

std::string IndexedName(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

template <class R>
void ReadRecord(const TiXmlElement* e, R& r);
template <class R>
void WriteRecord(TiXmlElement* e, const R& r);

// A numbered list ("Count" and children ID0, ID1, ...): each present item is
// read over a new record at its defaults and appended; missing items are skipped.
template <class Item>
void ReadNumbered(const TiXmlElement* e, std::vector<Item>& list) {
    const int count = ReadInt(e, "Count");
    int children = 0;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) ++children;
    // Missing items are skipped; once every child is taken nothing is left to find.
    for (int i = 0, found = 0; i < count && found < children; ++i) {
        const TiXmlElement* item = e->FirstChildElement(IndexedName("ID", i).c_str());
        if (item == nullptr) continue;
        ++found;
        Item value{};
        ReadRecord(item, value);
        list.push_back(std::move(value));
    }
}

template <class Item>
void WriteNumbered(TiXmlElement* e, const std::vector<Item>& list) {
    WriteInt(e, "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) WriteRecord(AddChild(e, IndexedName("ID", static_cast<int>(i)).c_str()), list[i]);
}

// ---- making table lines ----

template <class R>
RecordField<R> Attribute(const char* name, FieldKind kind) {
    RecordField<R> f;
    f.name = name;
    f.kind = kind;
    return f;
}
template <class R>
RecordField<R> Int(const char* name, int R::*m, int def = 0) {
    RecordField<R> f = Attribute<R>(name, FieldKind::Int);
    f.i = m;
    f.number = def;
    return f;
}
template <class R>
RecordField<R> Real(const char* name, double R::*m, double def = 0.0) {
    RecordField<R> f = Attribute<R>(name, FieldKind::Real);
    f.d = m;
    f.number = def;
    return f;
}
// A double written as a whole number.
template <class R>
RecordField<R> Whole(const char* name, double R::*m, double def = 0.0) {
    RecordField<R> f = Real(name, m, def);
    f.kind = FieldKind::Whole;
    return f;
}
template <class R>
RecordField<R> Colour(const char* name, std::uint32_t R::*m, std::uint32_t def) {
    RecordField<R> f = Attribute<R>(name, FieldKind::Colour);
    f.c = m;
    f.number = def;
    return f;
}
template <class R>
RecordField<R> Text(const char* name, QString R::*m, const char* def = "") {
    RecordField<R> f = Attribute<R>(name, FieldKind::Text);
    f.t = m;
    f.text = def;
    return f;
}

template <class R>
RecordField<R> Element(const char* name, void (*read)(const TiXmlElement*, R&), void (*write)(TiXmlElement*, const R&)) {
    RecordField<R> f = Attribute<R>(name, FieldKind::Element);
    f.read = read;
    f.write = write;
    return f;
}
// A child element holding a record.
template <class R, class C, C R::*M>
RecordField<R> Sub(const char* name) {
    return Element<R>(name, [](const TiXmlElement* e, R& r) { ReadRecord(e, r.*M); },
                      [](TiXmlElement* e, const R& r) { WriteRecord(e, r.*M); });
}
template <class R, PointList R::*M>
RecordField<R> Points(const char* name) {
    return Element<R>(name, [](const TiXmlElement* e, R& r) { ReadPoints(e, r.*M); },
                      [](TiXmlElement* e, const R& r) { WritePoints(e, r.*M); });
}
template <class R, std::vector<double> R::*M>
RecordField<R> Reals(const char* name) {
    return Element<R>(name, [](const TiXmlElement* e, R& r) { ReadReals(e, r.*M); },
                      [](TiXmlElement* e, const R& r) { WriteReals(e, r.*M); });
}
template <class R, std::vector<QString> R::*M>
RecordField<R> Texts(const char* name) {
    return Element<R>(name, [](const TiXmlElement* e, R& r) { ReadTexts(e, r.*M); },
                      [](TiXmlElement* e, const R& r) { WriteTexts(e, r.*M); });
}
template <class R, class Item, std::vector<Item> R::*M>
RecordField<R> Numbered(const char* name) {
    return Element<R>(name, [](const TiXmlElement* e, R& r) { ReadNumbered(e, r.*M); },
                      [](TiXmlElement* e, const R& r) { WriteNumbered(e, r.*M); });
}
// "Count" and one child per item, all named alike; every such child is read.
template <class R, class Item, std::vector<Item> R::*M, const char* ItemName>
RecordField<R> Repeated(const char* name) {
    return Element<R>(
        name,
        [](const TiXmlElement* e, R& r) {
            (r.*M).clear();
            for (const TiXmlElement* c = e->FirstChildElement(ItemName); c; c = c->NextSiblingElement(ItemName)) {
                Item item{};
                ReadRecord(c, item);
                (r.*M).push_back(std::move(item));
            }
        },
        [](TiXmlElement* e, const R& r) {
            WriteInt(e, "Count", static_cast<int>((r.*M).size()));
            for (const Item& item : r.*M) WriteRecord(AddChild(e, ItemName), item);
        });
}

constexpr char kBrush[] = "Brush";
constexpr char kPen[] = "Pen";

#define SUB(R, name, member) Sub<R, decltype(R::member), &R::member>(name)
#define POINTS(R, name, member) Points<R, &R::member>(name)
#define REALS(R, name, member) Reals<R, &R::member>(name)
#define TEXTS(R, name, member) Texts<R, &R::member>(name)
#define NUMBERED(R, name, member) Numbered<R, decltype(R::member)::value_type, &R::member>(name)
#define REPEATED(R, name, item, member) Repeated<R, decltype(R::member)::value_type, &R::member, item>(name)

// ---- reading and writing by the tables ----

template <class R>
void ReadRecord(const TiXmlElement* e, R& r) {
    for (const RecordField<R>& f : FieldsOf(&r)) {
        if (f.kind == FieldKind::Element) {
            // A missing child leaves its record as it was.
            if (const TiXmlElement* c = e->FirstChildElement(f.name)) f.read(c, r);
            continue;
        }
        // A missing attribute leaves the field as it was: a new record's default.
        const char* v = e->Attribute(f.name);
        if (v == nullptr) continue;
        switch (f.kind) {
            case FieldKind::Int: r.*f.i = ParseInt(v); break;
            case FieldKind::Real:
            case FieldKind::Whole: r.*f.d = ParseReal(v); break;
            case FieldKind::Colour: r.*f.c = static_cast<std::uint32_t>(ParseInt(v)); break;
            case FieldKind::Text: r.*f.t = FromUtf8(v); break;
            case FieldKind::Element: break;
        }
    }
}

template <class R>
void WriteRecord(TiXmlElement* e, const R& r) {
    for (const RecordField<R>& f : FieldsOf(&r)) {
        switch (f.kind) {
            case FieldKind::Int: WriteInt(e, f.name, r.*f.i); break;
            case FieldKind::Real: WriteReal(e, f.name, r.*f.d); break;
            case FieldKind::Whole: WriteWholeReal(e, f.name, r.*f.d); break;
            case FieldKind::Colour: WriteColour(e, f.name, r.*f.c); break;
            case FieldKind::Text: WriteText(e, f.name, r.*f.t); break;
            case FieldKind::Element: f.write(AddChild(e, f.name), r); break;
        }
    }
}

}  // namespace

// ---- the tables: attributes and children in writing order ----

#define FOLVANE_FIELDS(Type, ...)                                    \
    FieldTable<Type> FieldsOf(const Type*) {                         \
        static const RecordField<Type> fields[] = {__VA_ARGS__};     \
        return fields;                                               \
    }

FOLVANE_FIELDS(CtrlHeader, Int("ID", &CtrlHeader::ID), Int("CtrlType", &CtrlHeader::CtrlType),
               Int("ValidMask", &CtrlHeader::ValidMask, kNewValidMask), Text("GUID", &CtrlHeader::GUID))
FOLVANE_FIELDS(GradientLine, Int("Type", &GradientLine::Type), Int("ScaleDependBgn", &GradientLine::ScaleDependBgn),
               Int("RulerDependBgn", &GradientLine::RulerDependBgn), Real("BgnPtX", &GradientLine::BgnPtX),
               Real("BgnPtY", &GradientLine::BgnPtY), Int("ScaleDependEnd", &GradientLine::ScaleDependEnd),
               Int("RulerDependEnd", &GradientLine::RulerDependEnd), Real("EndPtX", &GradientLine::EndPtX),
               Real("EndPtY", &GradientLine::EndPtY), Real("Degree", &GradientLine::Degree))
FOLVANE_FIELDS(BrushRecord, Int("Type", &BrushRecord::Type, -1), Colour("ForeColor", &BrushRecord::ForeColor, kOpaqueBlack),
               Colour("BackColor", &BrushRecord::BackColor, kOpaqueBlack), Int("HatchStyle", &BrushRecord::HatchStyle),
               SUB(BrushRecord, "LineGBrushInfo", LineGBrushInfo))
FOLVANE_FIELDS(PenRecord, Int("Type", &PenRecord::Type, -1), Real("Width", &PenRecord::Width, 1.0),
               Int("DashStyle", &PenRecord::DashStyle), Int("Align", &PenRecord::Align), Int("BgnCaps", &PenRecord::BgnCaps),
               Int("EndCaps", &PenRecord::EndCaps), Int("LineJoin", &PenRecord::LineJoin),
               SUB(PenRecord, "PenBrush", PenBrush))
FOLVANE_FIELDS(FontRecord, Text("FtName", &FontRecord::FtName, "Times New Roman"), Whole("Size", &FontRecord::Size, 6.0),
               Int("Style", &FontRecord::Style), Int("Unit", &FontRecord::Unit, 3), SUB(FontRecord, "PenBrush", PenBrush))
FOLVANE_FIELDS(TextFormat, Int("AlignH", &TextFormat::AlignH), Int("AlignV", &TextFormat::AlignV),
               Int("Format", &TextFormat::Format), Int("Rotate", &TextFormat::Rotate), Real("RotDegree", &TextFormat::RotDegree))
FOLVANE_FIELDS(RectF, Real("RcL", &RectF::RcL), Real("RcT", &RectF::RcT), Real("RcWidth", &RectF::RcWidth),
               Real("RcHeight", &RectF::RcHeight))
FOLVANE_FIELDS(RectI, Int("RcL", &RectI::RcL), Int("RcT", &RectI::RcT), Int("RcWidth", &RectI::RcWidth),
               Int("RcHeight", &RectI::RcHeight))
FOLVANE_FIELDS(FigureCommon, Int("FigLevel", &FigureCommon::FigLevel), Int("RulerDependLT", &FigureCommon::RulerDependLT),
               Int("RulerDependOffset", &FigureCommon::RulerDependOffset),
               Int("RulerDependSize", &FigureCommon::RulerDependSize), Int("ScaleDependLT", &FigureCommon::ScaleDependLT),
               Int("ScaleDependOffset", &FigureCommon::ScaleDependOffset),
               Int("ScaleDependSize", &FigureCommon::ScaleDependSize), Int("GroupFlag", &FigureCommon::GroupFlag),
               SUB(FigureCommon, "CtrlID", CtrlID))
FOLVANE_FIELDS(BkData, Int("HLineNUM", &BkData::HLineNUM), Int("VLineNUM", &BkData::VLineNUM),
               Text("ImagePath", &BkData::ImagePath))
FOLVANE_FIELDS(BkRecord, SUB(BkRecord, "Data", Data), SUB(BkRecord, "BkBrush", BkBrush), SUB(BkRecord, "HPen", HPen),
               SUB(BkRecord, "VPen", VPen))
FOLVANE_FIELDS(ContentData, Int("DynEdit", &ContentData::DynEdit), Text("Text", &ContentData::Text))
FOLVANE_FIELDS(ContentRecord, SUB(ContentRecord, "Data", Data), SUB(ContentRecord, "Font", Font),
               SUB(ContentRecord, "TAlign", TAlign))
FOLVANE_FIELDS(BorderRecord, SUB(BorderRecord, "BorderL", BorderL), SUB(BorderRecord, "BorderT", BorderT),
               SUB(BorderRecord, "BorderR", BorderR), SUB(BorderRecord, "BorderB", BorderB))
FOLVANE_FIELDS(RulerSide, Real("SmallVal", &RulerSide::SmallVal), Real("LargeVal", &RulerSide::LargeVal),
               Int("DrawLine", &RulerSide::DrawLine), Real("LineStartVal", &RulerSide::LineStartVal),
               Real("LineSpan", &RulerSide::LineSpan), Whole("LineLen", &RulerSide::LineLen),
               Int("LineMaxNum", &RulerSide::LineMaxNum), Int("DrawComm", &RulerSide::DrawComm),
               Int("CommFlag", &RulerSide::CommFlag), Int("CommStartIdx", &RulerSide::CommStartIdx),
               Int("CommSpan", &RulerSide::CommSpan), Int("CommMaxNum", &RulerSide::CommMaxNum),
               Int("DesimalNum", &RulerSide::DesimalNum), SUB(RulerSide, "RulerPen", RulerPen),
               SUB(RulerSide, "RulerFont", RulerFont), SUB(RulerSide, "RulerTAlign", RulerTAlign),
               TEXTS(RulerSide, "ExComment", ExComment))
FOLVANE_FIELDS(RulerRecord, SUB(RulerRecord, "RulerL", RulerL), SUB(RulerRecord, "RulerT", RulerT),
               SUB(RulerRecord, "RulerR", RulerR), SUB(RulerRecord, "RulerB", RulerB))

// Figure data: each holds its figure base as "ID".
FOLVANE_FIELDS(LineData, SUB(LineData, "ID", Base), POINTS(LineData, "PtList", PtList),
               POINTS(LineData, "OffSetList", OffSetList))
FOLVANE_FIELDS(RectData, Text("ImagePath", &RectData::ImagePath), SUB(RectData, "ID", Base),
               POINTS(RectData, "PtList", PtList), SUB(RectData, "Rect", Rect))
FOLVANE_FIELDS(PieData, Whole("StartAngle", &PieData::StartAngle), Whole("SweepAngle", &PieData::SweepAngle),
               SUB(PieData, "ID", Base), POINTS(PieData, "PtList", PtList), SUB(PieData, "Rect", Rect))
FOLVANE_FIELDS(PolyData, Int("FillMode", &PolyData::FillMode), SUB(PolyData, "ID", Base), POINTS(PolyData, "PtList", PtList),
               POINTS(PolyData, "OffsetPtList", OffsetPtList))
FOLVANE_FIELDS(CurveData, Real("Tension", &CurveData::Tension), Int("Offset", &CurveData::Offset),
               Int("Segment", &CurveData::Segment), SUB(CurveData, "ID", Base), POINTS(CurveData, "PtList", PtList))
FOLVANE_FIELDS(CloseCurveData, Int("FillMode", &CloseCurveData::FillMode), Real("Tension", &CloseCurveData::Tension),
               SUB(CloseCurveData, "ID", Base), POINTS(CloseCurveData, "PtList", PtList))
FOLVANE_FIELDS(ActItem, SUB(ActItem, "ID", ID), Int("ActType", &ActItem::ActType))
FOLVANE_FIELDS(ComplexData, Int("FillMode", &ComplexData::FillMode), SUB(ComplexData, "ID", Base),
               NUMBERED(ComplexData, "Order", Order), NUMBERED(ComplexData, "DrawLine", DrawLine),
               NUMBERED(ComplexData, "DrawBezier", DrawBezier), NUMBERED(ComplexData, "DrawRectangle", DrawRectangle),
               NUMBERED(ComplexData, "DrawEllipse", DrawEllipse), NUMBERED(ComplexData, "DrawPie", DrawPie),
               NUMBERED(ComplexData, "DrawArc", DrawArc), NUMBERED(ComplexData, "DrawPoly", DrawPoly),
               NUMBERED(ComplexData, "DrawCurve", DrawCurve), NUMBERED(ComplexData, "DrawCloseCurve", DrawCloseCurve))
FOLVANE_FIELDS(HistoData, Int("HistoType", &HistoData::HistoType), Int("Index", &HistoData::Index),
               Int("DetailCount", &HistoData::DetailCount), Int("DetailIndex", &HistoData::DetailIndex),
               Real("Stand", &HistoData::Stand), Int("DrawComm", &HistoData::DrawComm), SUB(HistoData, "ID", Base),
               REALS(HistoData, "PrimeValue", PrimeValue), REALS(HistoData, "SlaveValue", SlaveValue),
               TEXTS(HistoData, "CommValue", CommValue))
FOLVANE_FIELDS(FlowData, Text("Text", &FlowData::Text), SUB(FlowData, "ID", Base), POINTS(FlowData, "PtList", PtList))
FOLVANE_FIELDS(WaveData, Int("Vert", &WaveData::Vert), Int("BRange", &WaveData::BRange), Int("BDirect", &WaveData::BDirect),
               SUB(WaveData, "ID", Base))

// Figures: most kinds are "Data" then "Pen" (and "Brush"); the rectangle puts its brush first.
FOLVANE_FIELDS(LineFigure, SUB(LineFigure, "Data", Data), SUB(LineFigure, "Pen", Pen))
FOLVANE_FIELDS(ArcFigure, SUB(ArcFigure, "Data", Data), SUB(ArcFigure, "Pen", Pen))
FOLVANE_FIELDS(CurveFigure, SUB(CurveFigure, "Data", Data), SUB(CurveFigure, "Pen", Pen))
FOLVANE_FIELDS(AutoWaveFigure, SUB(AutoWaveFigure, "Data", Data), SUB(AutoWaveFigure, "Pen", Pen))
FOLVANE_FIELDS(PieFigure, SUB(PieFigure, "Data", Data), SUB(PieFigure, "Pen", Pen), SUB(PieFigure, "Brush", Brush))
FOLVANE_FIELDS(PolyFigure, SUB(PolyFigure, "Data", Data), SUB(PolyFigure, "Pen", Pen), SUB(PolyFigure, "Brush", Brush))
FOLVANE_FIELDS(CloseCurveFigure, SUB(CloseCurveFigure, "Data", Data), SUB(CloseCurveFigure, "Pen", Pen),
               SUB(CloseCurveFigure, "Brush", Brush))
FOLVANE_FIELDS(ComplexFigure, SUB(ComplexFigure, "Data", Data), SUB(ComplexFigure, "Pen", Pen),
               SUB(ComplexFigure, "Brush", Brush))
FOLVANE_FIELDS(RectFigure, SUB(RectFigure, "Data", Data), SUB(RectFigure, "Brush", Brush), SUB(RectFigure, "Pen", Pen))
// The union figure is stored as an empty item and read back at its defaults.
FieldTable<UnionComplexFigure> FieldsOf(const UnionComplexFigure*) { return {}; }
FOLVANE_FIELDS(HistoFigure, SUB(HistoFigure, "Data", Data), SUB(HistoFigure, "Brush", Brush), SUB(HistoFigure, "Pen", Pen),
               SUB(HistoFigure, "Font", Font), SUB(HistoFigure, "Align", Align))
// The pie chart has no "Data": its own element holds what the others keep there.
FOLVANE_FIELDS(FPieFigure, Int("DrawComm", &FPieFigure::DrawComm), Real("StartDegree", &FPieFigure::StartDegree),
               Real("TotalValue", &FPieFigure::TotalValue), SUB(FPieFigure, "ID", Base), SUB(FPieFigure, "Rect", Rect),
               REALS(FPieFigure, "Value", Value), TEXTS(FPieFigure, "Comment", Comment),
               SUB(FPieFigure, "TextAlign", TextAlign), SUB(FPieFigure, "Font", Font),
               REPEATED(FPieFigure, "BrushList", kBrush, BrushList), REPEATED(FPieFigure, "PenList", kPen, PenList))
FOLVANE_FIELDS(FlowStrFigure, SUB(FlowStrFigure, "Data", Data), SUB(FlowStrFigure, "Font", Font),
               SUB(FlowStrFigure, "Align", Align))

// A layer's lists are appended to: the drawing order, then one list per kind.
FOLVANE_FIELDS(FigureLayer, NUMBERED(FigureLayer, "FigOrder", FigOrder), NUMBERED(FigureLayer, "DrawLine", DrawLine),
               NUMBERED(FigureLayer, "DrawBezier", DrawBezier), NUMBERED(FigureLayer, "DrawRectangle", DrawRectangle),
               NUMBERED(FigureLayer, "DrawEllipse", DrawEllipse), NUMBERED(FigureLayer, "DrawPie", DrawPie),
               NUMBERED(FigureLayer, "DrawArc", DrawArc), NUMBERED(FigureLayer, "DrawPoly", DrawPoly),
               NUMBERED(FigureLayer, "DrawCurve", DrawCurve), NUMBERED(FigureLayer, "DrawCloseCurve", DrawCloseCurve),
               NUMBERED(FigureLayer, "DrawComplex", DrawComplex),
               NUMBERED(FigureLayer, "DrawUnionComplex", DrawUnionComplex),
               NUMBERED(FigureLayer, "DrawFHisto", DrawFHisto), NUMBERED(FigureLayer, "DrawFPie", DrawFPie),
               NUMBERED(FigureLayer, "DrawAutoWave", DrawAutoWave))

FOLVANE_FIELDS(PageInfoRecord, Int("PaperType", &PageInfoRecord::PaperType), Int("Unit", &PageInfoRecord::Unit),
               Int("PaperDirect", &PageInfoRecord::PaperDirect), Int("LeftMargin", &PageInfoRecord::LeftMargin),
               Real("LeftMarginVal", &PageInfoRecord::LeftMarginVal), Int("TopMargin", &PageInfoRecord::TopMargin),
               Real("TopMarginVal", &PageInfoRecord::TopMarginVal), Int("RightMargin", &PageInfoRecord::RightMargin),
               Real("RightMarginVal", &PageInfoRecord::RightMarginVal),
               Int("BottomMargin", &PageInfoRecord::BottomMargin),
               Real("BottomMarginVal", &PageInfoRecord::BottomMarginVal), Real("VSpan", &PageInfoRecord::VSpan),
               Real("HSpan", &PageInfoRecord::HSpan), Int("DrawPageNum", &PageInfoRecord::DrawPageNum),
               Int("PageNumStyle", &PageInfoRecord::PageNumStyle), Int("PageNumPos", &PageInfoRecord::PageNumPos),
               SUB(PageInfoRecord, "PenLeft", PenLeft), SUB(PageInfoRecord, "PenRight", PenRight),
               SUB(PageInfoRecord, "PenTop", PenTop), SUB(PageInfoRecord, "PenBottom", PenBottom))
#undef FOLVANE_FIELDS
#undef SUB
#undef POINTS
#undef REALS
#undef TEXTS
#undef NUMBERED
#undef REPEATED

// Values.

int ParseInt(const char* text) {
    if (text == nullptr) return 0;
    while (IsSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Kept modulo 2^32, so a colour written unsigned reads as the same word.
    std::uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<std::uint64_t>(*text - '0');
    const std::uint32_t word = static_cast<std::uint32_t>(negative ? 0u - value : value);
    return static_cast<int>(word);
}

double ParseReal(const char* text) {
    if (text == nullptr) return 0.0;
    while (IsSpace(*text)) ++text;
    if (*text == '+' && text[1] != '-') ++text;
    double value = 0.0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) return 0.0;
    return result.ec == std::errc() ? value : 0.0;
}

QString FormatReal(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return QStringLiteral("0.000000");
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

int ReadInt(const TiXmlElement* e, const char* name) { return e != nullptr ? ParseInt(e->Attribute(name)) : 0; }
double ReadReal(const TiXmlElement* e, const char* name) { return e != nullptr ? ParseReal(e->Attribute(name)) : 0.0; }
std::uint32_t ReadColour(const TiXmlElement* e, const char* name) { return static_cast<std::uint32_t>(ReadInt(e, name)); }
QString ReadText(const TiXmlElement* e, const char* name) { return e != nullptr ? FromUtf8(e->Attribute(name)) : QString(); }

void WriteInt(TiXmlElement* e, const char* name, int value) { e->SetAttribute(name, std::to_string(value).c_str()); }
void WriteReal(TiXmlElement* e, const char* name, double value) {
    e->SetAttribute(name, FormatReal(value).toLatin1().constData());
}
void WriteWholeReal(TiXmlElement* e, const char* name, double value) {
    // Truncated toward zero; out of range values are held at the int's limits.
    int whole = 0;
    if (std::isnan(value)) whole = 0;
    else if (value >= 2147483647.0) whole = std::numeric_limits<int>::max();
    else if (value <= -2147483648.0) whole = std::numeric_limits<int>::min();
    else whole = static_cast<int>(value);
    WriteInt(e, name, whole);
}
void WriteColour(TiXmlElement* e, const char* name, std::uint32_t value) { WriteInt(e, name, static_cast<int>(value)); }
void WriteText(TiXmlElement* e, const char* name, const QString& value) { e->SetAttribute(name, ToUtf8(value).c_str()); }

TiXmlElement* AddChild(TiXmlElement* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}


// Value lists.

void ReadPoints(const TiXmlElement* e, PointList& list) {
    // Every "Pt" child counts; "Count" does not bound the list.
    list.clear();
    for (const TiXmlElement* p = e->FirstChildElement("Pt"); p; p = p->NextSiblingElement("Pt"))
        list.push_back({ReadReal(p, "X"), ReadReal(p, "Y")});
}
void WritePoints(TiXmlElement* e, const PointList& list) {
    WriteInt(e, "Count", static_cast<int>(list.size()));
    for (const PointF& pt : list) {
        TiXmlElement* p = AddChild(e, "Pt");
        WriteReal(p, "X", pt.X);
        WriteReal(p, "Y", pt.Y);
    }
}

void ReadReals(const TiXmlElement* e, std::vector<double>& list) {
    list.clear();
    const int count = std::min(ReadInt(e, "Count"), kMaxListItems);
    for (int i = 0; i < count; ++i) {
        const char* v = e->Attribute(IndexedName("Value", i).c_str());
        list.push_back(ParseReal(v));
    }
}
void WriteReals(TiXmlElement* e, const std::vector<double>& list) {
    WriteInt(e, "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) WriteReal(e, IndexedName("Value", static_cast<int>(i)).c_str(), list[i]);
}

void ReadTexts(const TiXmlElement* e, std::vector<QString>& list) {
    list.clear();
    const int count = std::min(ReadInt(e, "Count"), kMaxListItems);
    for (int i = 0; i < count; ++i) {
        const char* v = e->Attribute(IndexedName("Value", i).c_str());
        list.push_back(FromUtf8(v));
    }
}
void WriteTexts(TiXmlElement* e, const std::vector<QString>& list) {
    WriteInt(e, "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) WriteText(e, IndexedName("Value", static_cast<int>(i)).c_str(), list[i]);
}


// Records read and written through their tables.

void Read(const TiXmlElement* e, CtrlHeader& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const CtrlHeader& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, GradientLine& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const GradientLine& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, BrushRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const BrushRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, PenRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const PenRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, FontRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const FontRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, TextFormat& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const TextFormat& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, RectF& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const RectF& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, RectI& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const RectI& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, BkRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const BkRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, ContentRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const ContentRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, BorderRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const BorderRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, RulerRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const RulerRecord& r) { WriteRecord(e, r); }
void Read(const TiXmlElement* e, PageInfoRecord& r) { ReadRecord(e, r); }
void Write(TiXmlElement* e, const PageInfoRecord& r) { WriteRecord(e, r); }

void ReadLayer(const TiXmlElement* e, FigureLayer& layer) { ReadRecord(e, layer); }
void WriteLayer(TiXmlElement* e, const FigureLayer& layer) { WriteRecord(e, layer); }

namespace {

template <class ReadIt>
void ReadChild(const TiXmlElement* e, const char* name, ReadIt read) {
    if (const TiXmlElement* c = e->FirstChildElement(name)) read(c);
}

}  // namespace

void ReadFieldBase(const TiXmlElement* e, FieldBase& r) {
    ReadChild(e, "ID", [&](const TiXmlElement* c) { Read(c, r.Header); });
    // A record without a stored mask names every part the file holds.
    if (r.Header.ValidMask == 0) r.Header.ValidMask = kAllPartsMask;
    const int mask = r.Header.ValidMask;
    if (mask & kPartBK) ReadChild(e, "BK", [&](const TiXmlElement* c) { Read(c, r.BK); });
    if (mask & kPartContent) ReadChild(e, "Content", [&](const TiXmlElement* c) { Read(c, r.Content); });
    if (mask & kPartBorder) ReadChild(e, "Border", [&](const TiXmlElement* c) { Read(c, r.Border); });
    if (mask & kPartRuler) ReadChild(e, "Ruler", [&](const TiXmlElement* c) { Read(c, r.Ruler); });
    if (mask & kPartLevelB) {
        if (const TiXmlElement* c = e->FirstChildElement("LevelB")) ReadLayer(c, r.LevelB);
    }
    if (mask & kPartLevelM) {
        if (const TiXmlElement* c = e->FirstChildElement("LevelM")) ReadLayer(c, r.LevelM);
    }
    if (mask & kPartLevelT) {
        if (const TiXmlElement* c = e->FirstChildElement("LevelT")) ReadLayer(c, r.LevelT);
    }
    if (mask & kPartFlowStr) ReadChild(e, "DrawFlowStr", [&](const TiXmlElement* c) { ReadNumbered(c, r.DrawFlowStr); });
}

void WriteFieldBase(TiXmlElement* e, const FieldBase& r) {
    Write(AddChild(e, "ID"), r.Header);
    const int mask = r.Header.ValidMask;
    if (mask & kPartBK) Write(AddChild(e, "BK"), r.BK);
    if (mask & kPartContent) Write(AddChild(e, "Content"), r.Content);
    if (mask & kPartBorder) Write(AddChild(e, "Border"), r.Border);
    if (mask & kPartRuler) Write(AddChild(e, "Ruler"), r.Ruler);
    if (mask & kPartLevelB) WriteLayer(AddChild(e, "LevelB"), r.LevelB);
    if (mask & kPartLevelM) WriteLayer(AddChild(e, "LevelM"), r.LevelM);
    if (mask & kPartLevelT) WriteLayer(AddChild(e, "LevelT"), r.LevelT);
    if (mask & kPartFlowStr) WriteNumbered(AddChild(e, "DrawFlowStr"), r.DrawFlowStr);
}

void ReadControlBody(const TiXmlElement* e, FieldBase& base, RectI& cell, RectF& logical) {
    if (const TiXmlElement* fb = e->FirstChildElement("FieldBase")) ReadFieldBase(fb, base);
    if (const TiXmlElement* rc = e->FirstChildElement("FieldRc")) {
        ReadChild(rc, "RcIdx", [&](const TiXmlElement* c) { Read(c, cell); });
        ReadChild(rc, "RcLp", [&](const TiXmlElement* c) { Read(c, logical); });
    }
}

void WriteControlBody(TiXmlElement* e, const FieldBase& base, const RectI& cell, const RectF& logical) {
    WriteFieldBase(AddChild(e, "FieldBase"), base);
    TiXmlElement* rc = AddChild(e, "FieldRc");
    Write(AddChild(rc, "RcIdx"), cell);
    Write(AddChild(rc, "RcLp"), logical);
}


}  // namespace folvane::xml
