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

const TiXmlElement* Child(const TiXmlElement* e, const char* name) {
    return e != nullptr ? e->FirstChildElement(name) : nullptr;
}

template <class Record>
void ReadChild(const TiXmlElement* e, const char* name, Record& r) {
    if (const TiXmlElement* c = Child(e, name)) Read(c, r);
}

template <class Record>
void WriteChild(TiXmlElement* e, const char* name, const Record& r) {
    Write(AddChild(e, name), r);
}

// A numbered list ("Count" and children ID0, ID1, ...): each present item is
// read over a new default record and appended; missing items are skipped.
template <class Item, class ReadItem>
void ReadNumbered(const TiXmlElement* e, std::vector<Item>& list, ReadItem readItem) {
    if (e == nullptr) return;
    const int count = ReadInt(e, "Count");
    int children = 0;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) ++children;
    // Missing items are skipped; once every child is taken nothing is left to find.
    for (int i = 0, found = 0; i < count && found < children; ++i) {
        const TiXmlElement* item = e->FirstChildElement(IndexedName("ID", i).c_str());
        if (item == nullptr) continue;
        ++found;
        Item value{};
        readItem(item, value);
        list.push_back(std::move(value));
    }
}

template <class Item, class WriteItem>
void WriteNumbered(TiXmlElement* e, const std::vector<Item>& list, WriteItem writeItem) {
    WriteInt(e, "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) writeItem(AddChild(e, IndexedName("ID", static_cast<int>(i)).c_str()), list[i]);
}

// Figure common, inside every figure's data as "ID".
void ReadCommon(const TiXmlElement* data, FigureCommon& r) {
    const TiXmlElement* e = Child(data, "ID");
    if (e == nullptr) return;
    r.FigLevel = ReadInt(e, "FigLevel");
    r.RulerDependLT = ReadInt(e, "RulerDependLT");
    r.RulerDependOffset = ReadInt(e, "RulerDependOffset");
    r.RulerDependSize = ReadInt(e, "RulerDependSize");
    r.ScaleDependLT = ReadInt(e, "ScaleDependLT");
    r.ScaleDependOffset = ReadInt(e, "ScaleDependOffset");
    r.ScaleDependSize = ReadInt(e, "ScaleDependSize");
    r.GroupFlag = ReadInt(e, "GroupFlag");
    ReadChild(e, "CtrlID", r.CtrlID);
}

void WriteCommon(TiXmlElement* data, const FigureCommon& r) {
    TiXmlElement* e = AddChild(data, "ID");
    WriteInt(e, "FigLevel", r.FigLevel);
    WriteInt(e, "RulerDependLT", r.RulerDependLT);
    WriteInt(e, "RulerDependOffset", r.RulerDependOffset);
    WriteInt(e, "RulerDependSize", r.RulerDependSize);
    WriteInt(e, "ScaleDependLT", r.ScaleDependLT);
    WriteInt(e, "ScaleDependOffset", r.ScaleDependOffset);
    WriteInt(e, "ScaleDependSize", r.ScaleDependSize);
    WriteInt(e, "GroupFlag", r.GroupFlag);
    WriteChild(e, "CtrlID", r.CtrlID);
}

void ReadPointsChild(const TiXmlElement* e, const char* name, PointList& list) {
    if (const TiXmlElement* c = Child(e, name)) ReadPoints(c, list);
}
void ReadRealsChild(const TiXmlElement* e, const char* name, std::vector<double>& list) {
    if (const TiXmlElement* c = Child(e, name)) ReadReals(c, list);
}
void ReadTextsChild(const TiXmlElement* e, const char* name, std::vector<QString>& list) {
    if (const TiXmlElement* c = Child(e, name)) ReadTexts(c, list);
}

// Figure data ("Data" element contents).

void ReadData(const TiXmlElement* e, LineData& r) {
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadPointsChild(e, "OffSetList", r.OffSetList);
}
void WriteData(TiXmlElement* e, const LineData& r) {
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WritePoints(AddChild(e, "OffSetList"), r.OffSetList);
}

void ReadData(const TiXmlElement* e, RectData& r) {
    r.ImagePath = ReadText(e, "ImagePath");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadChild(e, "Rect", r.Rect);
}
void WriteData(TiXmlElement* e, const RectData& r) {
    WriteText(e, "ImagePath", r.ImagePath);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WriteChild(e, "Rect", r.Rect);
}

void ReadData(const TiXmlElement* e, PieData& r) {
    r.StartAngle = ReadReal(e, "StartAngle");
    r.SweepAngle = ReadReal(e, "SweepAngle");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadChild(e, "Rect", r.Rect);
}
void WriteData(TiXmlElement* e, const PieData& r) {
    WriteWholeReal(e, "StartAngle", r.StartAngle);
    WriteWholeReal(e, "SweepAngle", r.SweepAngle);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WriteChild(e, "Rect", r.Rect);
}

void ReadData(const TiXmlElement* e, PolyData& r) {
    r.FillMode = ReadInt(e, "FillMode");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadPointsChild(e, "OffsetPtList", r.OffsetPtList);
}
void WriteData(TiXmlElement* e, const PolyData& r) {
    WriteInt(e, "FillMode", r.FillMode);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WritePoints(AddChild(e, "OffsetPtList"), r.OffsetPtList);
}

void ReadData(const TiXmlElement* e, CurveData& r) {
    r.Tension = ReadReal(e, "Tension");
    r.Offset = ReadInt(e, "Offset");
    r.Segment = ReadInt(e, "Segment");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const CurveData& r) {
    WriteReal(e, "Tension", r.Tension);
    WriteInt(e, "Offset", r.Offset);
    WriteInt(e, "Segment", r.Segment);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadData(const TiXmlElement* e, CloseCurveData& r) {
    r.FillMode = ReadInt(e, "FillMode");
    r.Tension = ReadReal(e, "Tension");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const CloseCurveData& r) {
    WriteInt(e, "FillMode", r.FillMode);
    WriteReal(e, "Tension", r.Tension);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadAct(const TiXmlElement* e, ActItem& r) {
    ReadChild(e, "ID", r.ID);
    r.ActType = ReadInt(e, "ActType");
}
void WriteAct(TiXmlElement* e, const ActItem& r) {
    WriteChild(e, "ID", r.ID);
    WriteInt(e, "ActType", r.ActType);
}

template <class Data>
void ReadBareList(const TiXmlElement* e, const char* name, std::vector<Data>& list) {
    ReadNumbered(Child(e, name), list, [](const TiXmlElement* item, Data& d) { ReadData(item, d); });
}
template <class Data>
void WriteBareList(TiXmlElement* e, const char* name, const std::vector<Data>& list) {
    WriteNumbered(AddChild(e, name), list, [](TiXmlElement* item, const Data& d) { WriteData(item, d); });
}

void ReadData(const TiXmlElement* e, ComplexData& r) {
    r.FillMode = ReadInt(e, "FillMode");
    ReadCommon(e, r.Base);
    ReadNumbered(Child(e, "Order"), r.Order, ReadAct);
    ReadBareList(e, "DrawLine", r.DrawLine);
    ReadBareList(e, "DrawBezier", r.DrawBezier);
    ReadBareList(e, "DrawRectangle", r.DrawRectangle);
    ReadBareList(e, "DrawEllipse", r.DrawEllipse);
    ReadBareList(e, "DrawPie", r.DrawPie);
    ReadBareList(e, "DrawArc", r.DrawArc);
    ReadBareList(e, "DrawPoly", r.DrawPoly);
    ReadBareList(e, "DrawCurve", r.DrawCurve);
    ReadBareList(e, "DrawCloseCurve", r.DrawCloseCurve);
}
void WriteData(TiXmlElement* e, const ComplexData& r) {
    WriteInt(e, "FillMode", r.FillMode);
    WriteCommon(e, r.Base);
    WriteNumbered(AddChild(e, "Order"), r.Order, WriteAct);
    WriteBareList(e, "DrawLine", r.DrawLine);
    WriteBareList(e, "DrawBezier", r.DrawBezier);
    WriteBareList(e, "DrawRectangle", r.DrawRectangle);
    WriteBareList(e, "DrawEllipse", r.DrawEllipse);
    WriteBareList(e, "DrawPie", r.DrawPie);
    WriteBareList(e, "DrawArc", r.DrawArc);
    WriteBareList(e, "DrawPoly", r.DrawPoly);
    WriteBareList(e, "DrawCurve", r.DrawCurve);
    WriteBareList(e, "DrawCloseCurve", r.DrawCloseCurve);
}

void ReadData(const TiXmlElement* e, HistoData& r) {
    r.HistoType = ReadInt(e, "HistoType");
    r.Index = ReadInt(e, "Index");
    r.DetailCount = ReadInt(e, "DetailCount");
    r.DetailIndex = ReadInt(e, "DetailIndex");
    r.Stand = ReadReal(e, "Stand");
    r.DrawComm = ReadInt(e, "DrawComm");
    ReadCommon(e, r.Base);
    ReadRealsChild(e, "PrimeValue", r.PrimeValue);
    ReadRealsChild(e, "SlaveValue", r.SlaveValue);
    ReadTextsChild(e, "CommValue", r.CommValue);
}
void WriteData(TiXmlElement* e, const HistoData& r) {
    WriteInt(e, "HistoType", r.HistoType);
    WriteInt(e, "Index", r.Index);
    WriteInt(e, "DetailCount", r.DetailCount);
    WriteInt(e, "DetailIndex", r.DetailIndex);
    WriteReal(e, "Stand", r.Stand);
    WriteInt(e, "DrawComm", r.DrawComm);
    WriteCommon(e, r.Base);
    WriteReals(AddChild(e, "PrimeValue"), r.PrimeValue);
    WriteReals(AddChild(e, "SlaveValue"), r.SlaveValue);
    WriteTexts(AddChild(e, "CommValue"), r.CommValue);
}

void ReadData(const TiXmlElement* e, FlowData& r) {
    r.Text = ReadText(e, "Text");
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const FlowData& r) {
    WriteText(e, "Text", r.Text);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadData(const TiXmlElement* e, WaveData& r) {
    r.Vert = ReadInt(e, "Vert");
    r.BRange = ReadInt(e, "BRange");
    r.BDirect = ReadInt(e, "BDirect");
    ReadCommon(e, r.Base);
}
void WriteData(TiXmlElement* e, const WaveData& r) {
    WriteInt(e, "Vert", r.Vert);
    WriteInt(e, "BRange", r.BRange);
    WriteInt(e, "BDirect", r.BDirect);
    WriteCommon(e, r.Base);
}

template <class Data>
void ReadDataChild(const TiXmlElement* e, Data& d) {
    if (const TiXmlElement* c = Child(e, "Data")) ReadData(c, d);
}

// Figures: the item element's children in the file's order. Most kinds are
// "Data" then "Pen" (and "Brush"); the rectangle puts its brush first.

template <class Fig>
void ReadDataPen(const TiXmlElement* e, Fig& f) {
    ReadDataChild(e, f.Data);
    ReadChild(e, "Pen", f.Pen);
}
template <class Fig>
void WriteDataPen(TiXmlElement* e, const Fig& f) {
    WriteData(AddChild(e, "Data"), f.Data);
    WriteChild(e, "Pen", f.Pen);
}
template <class Fig>
void ReadDataPenBrush(const TiXmlElement* e, Fig& f) {
    ReadDataPen(e, f);
    ReadChild(e, "Brush", f.Brush);
}
template <class Fig>
void WriteDataPenBrush(TiXmlElement* e, const Fig& f) {
    WriteDataPen(e, f);
    WriteChild(e, "Brush", f.Brush);
}

void ReadFigure(const TiXmlElement* e, LineFigure& f) { ReadDataPen(e, f); }
void WriteFigure(TiXmlElement* e, const LineFigure& f) { WriteDataPen(e, f); }
void ReadFigure(const TiXmlElement* e, ArcFigure& f) { ReadDataPen(e, f); }
void WriteFigure(TiXmlElement* e, const ArcFigure& f) { WriteDataPen(e, f); }
void ReadFigure(const TiXmlElement* e, CurveFigure& f) { ReadDataPen(e, f); }
void WriteFigure(TiXmlElement* e, const CurveFigure& f) { WriteDataPen(e, f); }
void ReadFigure(const TiXmlElement* e, AutoWaveFigure& f) { ReadDataPen(e, f); }
void WriteFigure(TiXmlElement* e, const AutoWaveFigure& f) { WriteDataPen(e, f); }
void ReadFigure(const TiXmlElement* e, PieFigure& f) { ReadDataPenBrush(e, f); }
void WriteFigure(TiXmlElement* e, const PieFigure& f) { WriteDataPenBrush(e, f); }
void ReadFigure(const TiXmlElement* e, PolyFigure& f) { ReadDataPenBrush(e, f); }
void WriteFigure(TiXmlElement* e, const PolyFigure& f) { WriteDataPenBrush(e, f); }
void ReadFigure(const TiXmlElement* e, CloseCurveFigure& f) { ReadDataPenBrush(e, f); }
void WriteFigure(TiXmlElement* e, const CloseCurveFigure& f) { WriteDataPenBrush(e, f); }
void ReadFigure(const TiXmlElement* e, ComplexFigure& f) { ReadDataPenBrush(e, f); }
void WriteFigure(TiXmlElement* e, const ComplexFigure& f) { WriteDataPenBrush(e, f); }
void ReadFigure(const TiXmlElement* e, RectFigure& f) {
    ReadDataChild(e, f.Data);
    ReadChild(e, "Brush", f.Brush);
    ReadChild(e, "Pen", f.Pen);
}
void WriteFigure(TiXmlElement* e, const RectFigure& f) {
    WriteData(AddChild(e, "Data"), f.Data);
    WriteChild(e, "Brush", f.Brush);
    WriteChild(e, "Pen", f.Pen);
}
// The union figure is stored as an empty item and read back at its defaults.
void ReadFigure(const TiXmlElement*, UnionComplexFigure&) {}
void WriteFigure(TiXmlElement*, const UnionComplexFigure&) {}
void ReadFigure(const TiXmlElement* e, HistoFigure& f) {
    ReadDataChild(e, f.Data);
    ReadChild(e, "Brush", f.Brush);
    ReadChild(e, "Pen", f.Pen);
    ReadChild(e, "Font", f.Font);
    ReadChild(e, "Align", f.Align);
}
void WriteFigure(TiXmlElement* e, const HistoFigure& f) {
    WriteData(AddChild(e, "Data"), f.Data);
    WriteChild(e, "Brush", f.Brush);
    WriteChild(e, "Pen", f.Pen);
    WriteChild(e, "Font", f.Font);
    WriteChild(e, "Align", f.Align);
}
void ReadFigure(const TiXmlElement* e, FPieFigure& f) {
    f.DrawComm = ReadInt(e, "DrawComm");
    f.StartDegree = ReadReal(e, "StartDegree");
    f.TotalValue = ReadReal(e, "TotalValue");
    ReadCommon(e, f.Base);
    ReadChild(e, "Rect", f.Rect);
    ReadRealsChild(e, "Value", f.Value);
    ReadTextsChild(e, "Comment", f.Comment);
    ReadChild(e, "TextAlign", f.TextAlign);
    ReadChild(e, "Font", f.Font);
    if (const TiXmlElement* list = Child(e, "BrushList")) {
        f.BrushList.clear();
        for (const TiXmlElement* b = list->FirstChildElement("Brush"); b; b = b->NextSiblingElement("Brush")) {
            BrushRecord brush;
            Read(b, brush);
            f.BrushList.push_back(brush);
        }
    }
    if (const TiXmlElement* list = Child(e, "PenList")) {
        f.PenList.clear();
        for (const TiXmlElement* p = list->FirstChildElement("Pen"); p; p = p->NextSiblingElement("Pen")) {
            PenRecord pen;
            Read(p, pen);
            f.PenList.push_back(std::move(pen));
        }
    }
}
void WriteFigure(TiXmlElement* e, const FPieFigure& f) {
    WriteInt(e, "DrawComm", f.DrawComm);
    WriteReal(e, "StartDegree", f.StartDegree);
    WriteReal(e, "TotalValue", f.TotalValue);
    WriteCommon(e, f.Base);
    WriteChild(e, "Rect", f.Rect);
    WriteReals(AddChild(e, "Value"), f.Value);
    WriteTexts(AddChild(e, "Comment"), f.Comment);
    WriteChild(e, "TextAlign", f.TextAlign);
    WriteChild(e, "Font", f.Font);
    TiXmlElement* brushes = AddChild(e, "BrushList");
    WriteInt(brushes, "Count", static_cast<int>(f.BrushList.size()));
    for (const BrushRecord& b : f.BrushList) WriteChild(brushes, "Brush", b);
    TiXmlElement* pens = AddChild(e, "PenList");
    WriteInt(pens, "Count", static_cast<int>(f.PenList.size()));
    for (const PenRecord& p : f.PenList) WriteChild(pens, "Pen", p);
}
void ReadFigure(const TiXmlElement* e, FlowStrFigure& f) {
    ReadDataChild(e, f.Data);
    ReadChild(e, "Font", f.Font);
    ReadChild(e, "Align", f.Align);
}
void WriteFigure(TiXmlElement* e, const FlowStrFigure& f) {
    WriteData(AddChild(e, "Data"), f.Data);
    WriteChild(e, "Font", f.Font);
    WriteChild(e, "Align", f.Align);
}

template <class Fig>
void ReadFigures(const TiXmlElement* e, const char* name, std::vector<Fig>& list) {
    ReadNumbered(Child(e, name), list, [](const TiXmlElement* item, Fig& f) { ReadFigure(item, f); });
}
template <class Fig>
void WriteFigures(TiXmlElement* e, const char* name, const std::vector<Fig>& list) {
    WriteNumbered(AddChild(e, name), list, [](TiXmlElement* item, const Fig& f) { WriteFigure(item, f); });
}

void ReadRulerSide(const TiXmlElement* e, RulerSide& r) {
    r.SmallVal = ReadReal(e, "SmallVal");
    r.LargeVal = ReadReal(e, "LargeVal");
    r.DrawLine = ReadInt(e, "DrawLine");
    r.LineStartVal = ReadReal(e, "LineStartVal");
    r.LineSpan = ReadReal(e, "LineSpan");
    r.LineLen = ReadReal(e, "LineLen");
    r.LineMaxNum = ReadInt(e, "LineMaxNum");
    r.DrawComm = ReadInt(e, "DrawComm");
    r.CommFlag = ReadInt(e, "CommFlag");
    r.CommStartIdx = ReadInt(e, "CommStartIdx");
    r.CommSpan = ReadInt(e, "CommSpan");
    r.CommMaxNum = ReadInt(e, "CommMaxNum");
    r.DesimalNum = ReadInt(e, "DesimalNum");
    ReadChild(e, "RulerPen", r.RulerPen);
    ReadChild(e, "RulerFont", r.RulerFont);
    ReadChild(e, "RulerTAlign", r.RulerTAlign);
    ReadTextsChild(e, "ExComment", r.ExComment);
}

void WriteRulerSide(TiXmlElement* e, const RulerSide& r) {
    WriteReal(e, "SmallVal", r.SmallVal);
    WriteReal(e, "LargeVal", r.LargeVal);
    WriteInt(e, "DrawLine", r.DrawLine);
    WriteReal(e, "LineStartVal", r.LineStartVal);
    WriteReal(e, "LineSpan", r.LineSpan);
    WriteWholeReal(e, "LineLen", r.LineLen);
    WriteInt(e, "LineMaxNum", r.LineMaxNum);
    WriteInt(e, "DrawComm", r.DrawComm);
    WriteInt(e, "CommFlag", r.CommFlag);
    WriteInt(e, "CommStartIdx", r.CommStartIdx);
    WriteInt(e, "CommSpan", r.CommSpan);
    WriteInt(e, "CommMaxNum", r.CommMaxNum);
    WriteInt(e, "DesimalNum", r.DesimalNum);
    WriteChild(e, "RulerPen", r.RulerPen);
    WriteChild(e, "RulerFont", r.RulerFont);
    WriteChild(e, "RulerTAlign", r.RulerTAlign);
    WriteTexts(AddChild(e, "ExComment"), r.ExComment);
}

}  // namespace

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

// Shared pieces.

void Read(const TiXmlElement* e, CtrlHeader& r) {
    r.ID = ReadInt(e, "ID");
    r.CtrlType = ReadInt(e, "CtrlType");
    r.ValidMask = ReadInt(e, "ValidMask");
    r.GUID = ReadText(e, "GUID");
}
void Write(TiXmlElement* e, const CtrlHeader& r) {
    WriteInt(e, "ID", r.ID);
    WriteInt(e, "CtrlType", r.CtrlType);
    WriteInt(e, "ValidMask", r.ValidMask);
    WriteText(e, "GUID", r.GUID);
}

void Read(const TiXmlElement* e, GradientLine& r) {
    r.Type = ReadInt(e, "Type");
    r.ScaleDependBgn = ReadInt(e, "ScaleDependBgn");
    r.RulerDependBgn = ReadInt(e, "RulerDependBgn");
    r.BgnPtX = ReadReal(e, "BgnPtX");
    r.BgnPtY = ReadReal(e, "BgnPtY");
    r.ScaleDependEnd = ReadInt(e, "ScaleDependEnd");
    r.RulerDependEnd = ReadInt(e, "RulerDependEnd");
    r.EndPtX = ReadReal(e, "EndPtX");
    r.EndPtY = ReadReal(e, "EndPtY");
    r.Degree = ReadReal(e, "Degree");
}
void Write(TiXmlElement* e, const GradientLine& r) {
    WriteInt(e, "Type", r.Type);
    WriteInt(e, "ScaleDependBgn", r.ScaleDependBgn);
    WriteInt(e, "RulerDependBgn", r.RulerDependBgn);
    WriteReal(e, "BgnPtX", r.BgnPtX);
    WriteReal(e, "BgnPtY", r.BgnPtY);
    WriteInt(e, "ScaleDependEnd", r.ScaleDependEnd);
    WriteInt(e, "RulerDependEnd", r.RulerDependEnd);
    WriteReal(e, "EndPtX", r.EndPtX);
    WriteReal(e, "EndPtY", r.EndPtY);
    WriteReal(e, "Degree", r.Degree);
}

void Read(const TiXmlElement* e, BrushRecord& r) {
    r.Type = ReadInt(e, "Type");
    r.ForeColor = ReadColour(e, "ForeColor");
    r.BackColor = ReadColour(e, "BackColor");
    r.HatchStyle = ReadInt(e, "HatchStyle");
    ReadChild(e, "LineGBrushInfo", r.LineGBrushInfo);
}
void Write(TiXmlElement* e, const BrushRecord& r) {
    WriteInt(e, "Type", r.Type);
    WriteColour(e, "ForeColor", r.ForeColor);
    WriteColour(e, "BackColor", r.BackColor);
    WriteInt(e, "HatchStyle", r.HatchStyle);
    WriteChild(e, "LineGBrushInfo", r.LineGBrushInfo);
}

void Read(const TiXmlElement* e, PenRecord& r) {
    r.Type = ReadInt(e, "Type");
    r.Width = ReadReal(e, "Width");
    r.DashStyle = ReadInt(e, "DashStyle");
    r.Align = ReadInt(e, "Align");
    r.BgnCaps = ReadInt(e, "BgnCaps");
    r.EndCaps = ReadInt(e, "EndCaps");
    r.LineJoin = ReadInt(e, "LineJoin");
    ReadChild(e, "PenBrush", r.PenBrush);
}
void Write(TiXmlElement* e, const PenRecord& r) {
    WriteInt(e, "Type", r.Type);
    WriteReal(e, "Width", r.Width);
    WriteInt(e, "DashStyle", r.DashStyle);
    WriteInt(e, "Align", r.Align);
    WriteInt(e, "BgnCaps", r.BgnCaps);
    WriteInt(e, "EndCaps", r.EndCaps);
    WriteInt(e, "LineJoin", r.LineJoin);
    WriteChild(e, "PenBrush", r.PenBrush);
}

void Read(const TiXmlElement* e, FontRecord& r) {
    r.FtName = ReadText(e, "FtName");
    r.Size = ReadReal(e, "Size");
    r.Style = ReadInt(e, "Style");
    r.Unit = ReadInt(e, "Unit");
    ReadChild(e, "PenBrush", r.PenBrush);
}
void Write(TiXmlElement* e, const FontRecord& r) {
    WriteText(e, "FtName", r.FtName);
    WriteWholeReal(e, "Size", r.Size);
    WriteInt(e, "Style", r.Style);
    WriteInt(e, "Unit", r.Unit);
    WriteChild(e, "PenBrush", r.PenBrush);
}

void Read(const TiXmlElement* e, TextFormat& r) {
    r.AlignH = ReadInt(e, "AlignH");
    r.AlignV = ReadInt(e, "AlignV");
    r.Format = ReadInt(e, "Format");
    r.Rotate = ReadInt(e, "Rotate");
    r.RotDegree = ReadReal(e, "RotDegree");
}
void Write(TiXmlElement* e, const TextFormat& r) {
    WriteInt(e, "AlignH", r.AlignH);
    WriteInt(e, "AlignV", r.AlignV);
    WriteInt(e, "Format", r.Format);
    WriteInt(e, "Rotate", r.Rotate);
    WriteReal(e, "RotDegree", r.RotDegree);
}

void Read(const TiXmlElement* e, RectF& r) {
    r.RcL = ReadReal(e, "RcL");
    r.RcT = ReadReal(e, "RcT");
    r.RcWidth = ReadReal(e, "RcWidth");
    r.RcHeight = ReadReal(e, "RcHeight");
}
void Write(TiXmlElement* e, const RectF& r) {
    WriteReal(e, "RcL", r.RcL);
    WriteReal(e, "RcT", r.RcT);
    WriteReal(e, "RcWidth", r.RcWidth);
    WriteReal(e, "RcHeight", r.RcHeight);
}
void Read(const TiXmlElement* e, RectI& r) {
    r.RcL = ReadInt(e, "RcL");
    r.RcT = ReadInt(e, "RcT");
    r.RcWidth = ReadInt(e, "RcWidth");
    r.RcHeight = ReadInt(e, "RcHeight");
}
void Write(TiXmlElement* e, const RectI& r) {
    WriteInt(e, "RcL", r.RcL);
    WriteInt(e, "RcT", r.RcT);
    WriteInt(e, "RcWidth", r.RcWidth);
    WriteInt(e, "RcHeight", r.RcHeight);
}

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

// Sections.

void Read(const TiXmlElement* e, BkRecord& r) {
    if (const TiXmlElement* d = Child(e, "Data")) {
        r.Data.HLineNUM = ReadInt(d, "HLineNUM");
        r.Data.VLineNUM = ReadInt(d, "VLineNUM");
        r.Data.ImagePath = ReadText(d, "ImagePath");
    }
    ReadChild(e, "BkBrush", r.BkBrush);
    ReadChild(e, "HPen", r.HPen);
    ReadChild(e, "VPen", r.VPen);
}
void Write(TiXmlElement* e, const BkRecord& r) {
    TiXmlElement* d = AddChild(e, "Data");
    WriteInt(d, "HLineNUM", r.Data.HLineNUM);
    WriteInt(d, "VLineNUM", r.Data.VLineNUM);
    WriteText(d, "ImagePath", r.Data.ImagePath);
    WriteChild(e, "BkBrush", r.BkBrush);
    WriteChild(e, "HPen", r.HPen);
    WriteChild(e, "VPen", r.VPen);
}

void Read(const TiXmlElement* e, ContentRecord& r) {
    if (const TiXmlElement* d = Child(e, "Data")) {
        r.Data.DynEdit = ReadInt(d, "DynEdit");
        r.Data.Text = ReadText(d, "Text");
    }
    ReadChild(e, "Font", r.Font);
    ReadChild(e, "TAlign", r.TAlign);
}
void Write(TiXmlElement* e, const ContentRecord& r) {
    TiXmlElement* d = AddChild(e, "Data");
    WriteInt(d, "DynEdit", r.Data.DynEdit);
    WriteText(d, "Text", r.Data.Text);
    WriteChild(e, "Font", r.Font);
    WriteChild(e, "TAlign", r.TAlign);
}

void Read(const TiXmlElement* e, BorderRecord& r) {
    ReadChild(e, "BorderL", r.BorderL);
    ReadChild(e, "BorderT", r.BorderT);
    ReadChild(e, "BorderR", r.BorderR);
    ReadChild(e, "BorderB", r.BorderB);
}
void Write(TiXmlElement* e, const BorderRecord& r) {
    WriteChild(e, "BorderL", r.BorderL);
    WriteChild(e, "BorderT", r.BorderT);
    WriteChild(e, "BorderR", r.BorderR);
    WriteChild(e, "BorderB", r.BorderB);
}

void Read(const TiXmlElement* e, RulerRecord& r) {
    if (const TiXmlElement* c = Child(e, "RulerL")) ReadRulerSide(c, r.RulerL);
    if (const TiXmlElement* c = Child(e, "RulerT")) ReadRulerSide(c, r.RulerT);
    if (const TiXmlElement* c = Child(e, "RulerR")) ReadRulerSide(c, r.RulerR);
    if (const TiXmlElement* c = Child(e, "RulerB")) ReadRulerSide(c, r.RulerB);
}
void Write(TiXmlElement* e, const RulerRecord& r) {
    WriteRulerSide(AddChild(e, "RulerL"), r.RulerL);
    WriteRulerSide(AddChild(e, "RulerT"), r.RulerT);
    WriteRulerSide(AddChild(e, "RulerR"), r.RulerR);
    WriteRulerSide(AddChild(e, "RulerB"), r.RulerB);
}

void ReadLayer(const TiXmlElement* e, FigureLayer& layer) {
    ReadNumbered(Child(e, "FigOrder"), layer.FigOrder, [](const TiXmlElement* item, CtrlHeader& h) { Read(item, h); });
    ReadFigures(e, "DrawLine", layer.DrawLine);
    ReadFigures(e, "DrawBezier", layer.DrawBezier);
    ReadFigures(e, "DrawRectangle", layer.DrawRectangle);
    ReadFigures(e, "DrawEllipse", layer.DrawEllipse);
    ReadFigures(e, "DrawPie", layer.DrawPie);
    ReadFigures(e, "DrawArc", layer.DrawArc);
    ReadFigures(e, "DrawPoly", layer.DrawPoly);
    ReadFigures(e, "DrawCurve", layer.DrawCurve);
    ReadFigures(e, "DrawCloseCurve", layer.DrawCloseCurve);
    ReadFigures(e, "DrawComplex", layer.DrawComplex);
    ReadFigures(e, "DrawUnionComplex", layer.DrawUnionComplex);
    ReadFigures(e, "DrawFHisto", layer.DrawFHisto);
    ReadFigures(e, "DrawFPie", layer.DrawFPie);
    ReadFigures(e, "DrawAutoWave", layer.DrawAutoWave);
}

void WriteLayer(TiXmlElement* e, const FigureLayer& layer) {
    WriteNumbered(AddChild(e, "FigOrder"), layer.FigOrder, [](TiXmlElement* item, const CtrlHeader& h) { Write(item, h); });
    WriteFigures(e, "DrawLine", layer.DrawLine);
    WriteFigures(e, "DrawBezier", layer.DrawBezier);
    WriteFigures(e, "DrawRectangle", layer.DrawRectangle);
    WriteFigures(e, "DrawEllipse", layer.DrawEllipse);
    WriteFigures(e, "DrawPie", layer.DrawPie);
    WriteFigures(e, "DrawArc", layer.DrawArc);
    WriteFigures(e, "DrawPoly", layer.DrawPoly);
    WriteFigures(e, "DrawCurve", layer.DrawCurve);
    WriteFigures(e, "DrawCloseCurve", layer.DrawCloseCurve);
    WriteFigures(e, "DrawComplex", layer.DrawComplex);
    WriteFigures(e, "DrawUnionComplex", layer.DrawUnionComplex);
    WriteFigures(e, "DrawFHisto", layer.DrawFHisto);
    WriteFigures(e, "DrawFPie", layer.DrawFPie);
    WriteFigures(e, "DrawAutoWave", layer.DrawAutoWave);
}

void ReadFieldBase(const TiXmlElement* e, FieldBase& r) {
    ReadChild(e, "ID", r.Header);
    // A record without a stored mask names every part the file holds.
    if (r.Header.ValidMask == 0) r.Header.ValidMask = kAllPartsMask;
    const int mask = r.Header.ValidMask;
    if (mask & kPartBK) ReadChild(e, "BK", r.BK);
    if (mask & kPartContent) ReadChild(e, "Content", r.Content);
    if (mask & kPartBorder) ReadChild(e, "Border", r.Border);
    if (mask & kPartRuler) ReadChild(e, "Ruler", r.Ruler);
    if (mask & kPartLevelB) {
        if (const TiXmlElement* c = Child(e, "LevelB")) ReadLayer(c, r.LevelB);
    }
    if (mask & kPartLevelM) {
        if (const TiXmlElement* c = Child(e, "LevelM")) ReadLayer(c, r.LevelM);
    }
    if (mask & kPartLevelT) {
        if (const TiXmlElement* c = Child(e, "LevelT")) ReadLayer(c, r.LevelT);
    }
    if (mask & kPartFlowStr) ReadFigures(e, "DrawFlowStr", r.DrawFlowStr);
}

void WriteFieldBase(TiXmlElement* e, const FieldBase& r) {
    WriteChild(e, "ID", r.Header);
    const int mask = r.Header.ValidMask;
    if (mask & kPartBK) WriteChild(e, "BK", r.BK);
    if (mask & kPartContent) WriteChild(e, "Content", r.Content);
    if (mask & kPartBorder) WriteChild(e, "Border", r.Border);
    if (mask & kPartRuler) WriteChild(e, "Ruler", r.Ruler);
    if (mask & kPartLevelB) WriteLayer(AddChild(e, "LevelB"), r.LevelB);
    if (mask & kPartLevelM) WriteLayer(AddChild(e, "LevelM"), r.LevelM);
    if (mask & kPartLevelT) WriteLayer(AddChild(e, "LevelT"), r.LevelT);
    if (mask & kPartFlowStr) WriteFigures(e, "DrawFlowStr", r.DrawFlowStr);
}

void ReadControlBody(const TiXmlElement* e, FieldBase& base, RectI& cell, RectF& logical) {
    if (const TiXmlElement* fb = Child(e, "FieldBase")) ReadFieldBase(fb, base);
    if (const TiXmlElement* rc = Child(e, "FieldRc")) {
        ReadChild(rc, "RcIdx", cell);
        ReadChild(rc, "RcLp", logical);
    }
}

void WriteControlBody(TiXmlElement* e, const FieldBase& base, const RectI& cell, const RectF& logical) {
    WriteFieldBase(AddChild(e, "FieldBase"), base);
    TiXmlElement* rc = AddChild(e, "FieldRc");
    WriteChild(rc, "RcIdx", cell);
    WriteChild(rc, "RcLp", logical);
}

void Read(const TiXmlElement* e, PageInfoRecord& r) {
    r.PaperType = ReadInt(e, "PaperType");
    r.Unit = ReadInt(e, "Unit");
    r.PaperDirect = ReadInt(e, "PaperDirect");
    r.LeftMargin = ReadInt(e, "LeftMargin");
    r.LeftMarginVal = ReadReal(e, "LeftMarginVal");
    r.TopMargin = ReadInt(e, "TopMargin");
    r.TopMarginVal = ReadReal(e, "TopMarginVal");
    r.RightMargin = ReadInt(e, "RightMargin");
    r.RightMarginVal = ReadReal(e, "RightMarginVal");
    r.BottomMargin = ReadInt(e, "BottomMargin");
    r.BottomMarginVal = ReadReal(e, "BottomMarginVal");
    r.VSpan = ReadReal(e, "VSpan");
    r.HSpan = ReadReal(e, "HSpan");
    r.DrawPageNum = ReadInt(e, "DrawPageNum");
    r.PageNumStyle = ReadInt(e, "PageNumStyle");
    r.PageNumPos = ReadInt(e, "PageNumPos");
    ReadChild(e, "PenLeft", r.PenLeft);
    ReadChild(e, "PenRight", r.PenRight);
    ReadChild(e, "PenTop", r.PenTop);
    ReadChild(e, "PenBottom", r.PenBottom);
}

void Write(TiXmlElement* e, const PageInfoRecord& r) {
    WriteInt(e, "PaperType", r.PaperType);
    WriteInt(e, "Unit", r.Unit);
    WriteInt(e, "PaperDirect", r.PaperDirect);
    WriteInt(e, "LeftMargin", r.LeftMargin);
    WriteReal(e, "LeftMarginVal", r.LeftMarginVal);
    WriteInt(e, "TopMargin", r.TopMargin);
    WriteReal(e, "TopMarginVal", r.TopMarginVal);
    WriteInt(e, "RightMargin", r.RightMargin);
    WriteReal(e, "RightMarginVal", r.RightMarginVal);
    WriteInt(e, "BottomMargin", r.BottomMargin);
    WriteReal(e, "BottomMarginVal", r.BottomMarginVal);
    WriteReal(e, "VSpan", r.VSpan);
    WriteReal(e, "HSpan", r.HSpan);
    WriteInt(e, "DrawPageNum", r.DrawPageNum);
    WriteInt(e, "PageNumStyle", r.PageNumStyle);
    WriteInt(e, "PageNumPos", r.PageNumPos);
    WriteChild(e, "PenLeft", r.PenLeft);
    WriteChild(e, "PenRight", r.PenRight);
    WriteChild(e, "PenTop", r.PenTop);
    WriteChild(e, "PenBottom", r.PenBottom);
}

}  // namespace folvane::xml
