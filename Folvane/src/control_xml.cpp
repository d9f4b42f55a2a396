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

// The attributes of a record, in writing order: each named once, for both
// the reader and the writer.
enum class AttrKind { Int, Real, Whole, Colour, Text };

template <class R>
struct Attr {
    const char* name;
    AttrKind kind;
    int R::*i = nullptr;
    double R::*d = nullptr;
    std::uint32_t R::*c = nullptr;
    QString R::*t = nullptr;
};

template <class R>
Attr<R> AInt(const char* n, int R::*m) { return {n, AttrKind::Int, m, nullptr, nullptr, nullptr}; }
template <class R>
Attr<R> AReal(const char* n, double R::*m) { return {n, AttrKind::Real, nullptr, m, nullptr, nullptr}; }
template <class R>
Attr<R> AWhole(const char* n, double R::*m) { return {n, AttrKind::Whole, nullptr, m, nullptr, nullptr}; }
template <class R>
Attr<R> AColour(const char* n, std::uint32_t R::*m) { return {n, AttrKind::Colour, nullptr, nullptr, m, nullptr}; }
template <class R>
Attr<R> AText(const char* n, QString R::*m) { return {n, AttrKind::Text, nullptr, nullptr, nullptr, m}; }

#define FOLVANE_ATTRS(Type, ...)                                 \
    const std::vector<Attr<Type>>& AttrsOf(const Type*) {        \
        static const std::vector<Attr<Type>> attrs = {__VA_ARGS__}; \
        return attrs;                                            \
    }

FOLVANE_ATTRS(CtrlHeader, AInt("ID", &CtrlHeader::ID), AInt("CtrlType", &CtrlHeader::CtrlType),
              AInt("ValidMask", &CtrlHeader::ValidMask), AText("GUID", &CtrlHeader::GUID))
FOLVANE_ATTRS(GradientLine, AInt("Type", &GradientLine::Type), AInt("ScaleDependBgn", &GradientLine::ScaleDependBgn),
              AInt("RulerDependBgn", &GradientLine::RulerDependBgn), AReal("BgnPtX", &GradientLine::BgnPtX),
              AReal("BgnPtY", &GradientLine::BgnPtY), AInt("ScaleDependEnd", &GradientLine::ScaleDependEnd),
              AInt("RulerDependEnd", &GradientLine::RulerDependEnd), AReal("EndPtX", &GradientLine::EndPtX),
              AReal("EndPtY", &GradientLine::EndPtY), AReal("Degree", &GradientLine::Degree))
FOLVANE_ATTRS(BrushRecord, AInt("Type", &BrushRecord::Type), AColour("ForeColor", &BrushRecord::ForeColor),
              AColour("BackColor", &BrushRecord::BackColor), AInt("HatchStyle", &BrushRecord::HatchStyle))
FOLVANE_ATTRS(PenRecord, AInt("Type", &PenRecord::Type), AReal("Width", &PenRecord::Width),
              AInt("DashStyle", &PenRecord::DashStyle), AInt("Align", &PenRecord::Align),
              AInt("BgnCaps", &PenRecord::BgnCaps), AInt("EndCaps", &PenRecord::EndCaps),
              AInt("LineJoin", &PenRecord::LineJoin))
FOLVANE_ATTRS(FontRecord, AText("FtName", &FontRecord::FtName), AWhole("Size", &FontRecord::Size),
              AInt("Style", &FontRecord::Style), AInt("Unit", &FontRecord::Unit))
FOLVANE_ATTRS(TextFormat, AInt("AlignH", &TextFormat::AlignH), AInt("AlignV", &TextFormat::AlignV),
              AInt("Format", &TextFormat::Format), AInt("Rotate", &TextFormat::Rotate),
              AReal("RotDegree", &TextFormat::RotDegree))
FOLVANE_ATTRS(RectF, AReal("RcL", &RectF::RcL), AReal("RcT", &RectF::RcT), AReal("RcWidth", &RectF::RcWidth),
              AReal("RcHeight", &RectF::RcHeight))
FOLVANE_ATTRS(RectI, AInt("RcL", &RectI::RcL), AInt("RcT", &RectI::RcT), AInt("RcWidth", &RectI::RcWidth),
              AInt("RcHeight", &RectI::RcHeight))
FOLVANE_ATTRS(FigureCommon, AInt("FigLevel", &FigureCommon::FigLevel), AInt("RulerDependLT", &FigureCommon::RulerDependLT),
              AInt("RulerDependOffset", &FigureCommon::RulerDependOffset),
              AInt("RulerDependSize", &FigureCommon::RulerDependSize), AInt("ScaleDependLT", &FigureCommon::ScaleDependLT),
              AInt("ScaleDependOffset", &FigureCommon::ScaleDependOffset),
              AInt("ScaleDependSize", &FigureCommon::ScaleDependSize), AInt("GroupFlag", &FigureCommon::GroupFlag))
FOLVANE_ATTRS(BkData, AInt("HLineNUM", &BkData::HLineNUM), AInt("VLineNUM", &BkData::VLineNUM),
              AText("ImagePath", &BkData::ImagePath))
FOLVANE_ATTRS(ContentData, AInt("DynEdit", &ContentData::DynEdit), AText("Text", &ContentData::Text))
FOLVANE_ATTRS(RulerSide, AReal("SmallVal", &RulerSide::SmallVal), AReal("LargeVal", &RulerSide::LargeVal),
              AInt("DrawLine", &RulerSide::DrawLine), AReal("LineStartVal", &RulerSide::LineStartVal),
              AReal("LineSpan", &RulerSide::LineSpan), AWhole("LineLen", &RulerSide::LineLen),
              AInt("LineMaxNum", &RulerSide::LineMaxNum), AInt("DrawComm", &RulerSide::DrawComm),
              AInt("CommFlag", &RulerSide::CommFlag), AInt("CommStartIdx", &RulerSide::CommStartIdx),
              AInt("CommSpan", &RulerSide::CommSpan), AInt("CommMaxNum", &RulerSide::CommMaxNum),
              AInt("DesimalNum", &RulerSide::DesimalNum))
FOLVANE_ATTRS(RectData, AText("ImagePath", &RectData::ImagePath))
FOLVANE_ATTRS(PieData, AWhole("StartAngle", &PieData::StartAngle), AWhole("SweepAngle", &PieData::SweepAngle))
FOLVANE_ATTRS(PolyData, AInt("FillMode", &PolyData::FillMode))
FOLVANE_ATTRS(CurveData, AReal("Tension", &CurveData::Tension), AInt("Offset", &CurveData::Offset),
              AInt("Segment", &CurveData::Segment))
FOLVANE_ATTRS(CloseCurveData, AInt("FillMode", &CloseCurveData::FillMode), AReal("Tension", &CloseCurveData::Tension))
FOLVANE_ATTRS(ComplexData, AInt("FillMode", &ComplexData::FillMode))
FOLVANE_ATTRS(ActItem, AInt("ActType", &ActItem::ActType))
FOLVANE_ATTRS(HistoData, AInt("HistoType", &HistoData::HistoType), AInt("Index", &HistoData::Index),
              AInt("DetailCount", &HistoData::DetailCount), AInt("DetailIndex", &HistoData::DetailIndex),
              AReal("Stand", &HistoData::Stand), AInt("DrawComm", &HistoData::DrawComm))
FOLVANE_ATTRS(FlowData, AText("Text", &FlowData::Text))
FOLVANE_ATTRS(WaveData, AInt("Vert", &WaveData::Vert), AInt("BRange", &WaveData::BRange),
              AInt("BDirect", &WaveData::BDirect))
FOLVANE_ATTRS(FPieFigure, AInt("DrawComm", &FPieFigure::DrawComm), AReal("StartDegree", &FPieFigure::StartDegree),
              AReal("TotalValue", &FPieFigure::TotalValue))
FOLVANE_ATTRS(PageInfoRecord, AInt("PaperType", &PageInfoRecord::PaperType), AInt("Unit", &PageInfoRecord::Unit),
              AInt("PaperDirect", &PageInfoRecord::PaperDirect), AInt("LeftMargin", &PageInfoRecord::LeftMargin),
              AReal("LeftMarginVal", &PageInfoRecord::LeftMarginVal), AInt("TopMargin", &PageInfoRecord::TopMargin),
              AReal("TopMarginVal", &PageInfoRecord::TopMarginVal), AInt("RightMargin", &PageInfoRecord::RightMargin),
              AReal("RightMarginVal", &PageInfoRecord::RightMarginVal),
              AInt("BottomMargin", &PageInfoRecord::BottomMargin),
              AReal("BottomMarginVal", &PageInfoRecord::BottomMarginVal), AReal("VSpan", &PageInfoRecord::VSpan),
              AReal("HSpan", &PageInfoRecord::HSpan), AInt("DrawPageNum", &PageInfoRecord::DrawPageNum),
              AInt("PageNumStyle", &PageInfoRecord::PageNumStyle), AInt("PageNumPos", &PageInfoRecord::PageNumPos))
#undef FOLVANE_ATTRS

template <class R>
void ReadAttrs(const TiXmlElement* e, R& r) {
    for (const Attr<R>& a : AttrsOf(&r)) {
        switch (a.kind) {
            case AttrKind::Int: r.*a.i = ReadInt(e, a.name); break;
            case AttrKind::Real:
            case AttrKind::Whole: r.*a.d = ReadReal(e, a.name); break;
            case AttrKind::Colour: r.*a.c = ReadColour(e, a.name); break;
            case AttrKind::Text: r.*a.t = ReadText(e, a.name); break;
        }
    }
}

template <class R>
void WriteAttrs(TiXmlElement* e, const R& r) {
    for (const Attr<R>& a : AttrsOf(&r)) {
        switch (a.kind) {
            case AttrKind::Int: WriteInt(e, a.name, r.*a.i); break;
            case AttrKind::Real: WriteReal(e, a.name, r.*a.d); break;
            case AttrKind::Whole: WriteWholeReal(e, a.name, r.*a.d); break;
            case AttrKind::Colour: WriteColour(e, a.name, r.*a.c); break;
            case AttrKind::Text: WriteText(e, a.name, r.*a.t); break;
        }
    }
}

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
    ReadAttrs(e, r);
    ReadChild(e, "CtrlID", r.CtrlID);
}

void WriteCommon(TiXmlElement* data, const FigureCommon& r) {
    TiXmlElement* e = AddChild(data, "ID");
    WriteAttrs(e, r);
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
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadChild(e, "Rect", r.Rect);
}
void WriteData(TiXmlElement* e, const RectData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WriteChild(e, "Rect", r.Rect);
}

void ReadData(const TiXmlElement* e, PieData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadChild(e, "Rect", r.Rect);
}
void WriteData(TiXmlElement* e, const PieData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WriteChild(e, "Rect", r.Rect);
}

void ReadData(const TiXmlElement* e, PolyData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
    ReadPointsChild(e, "OffsetPtList", r.OffsetPtList);
}
void WriteData(TiXmlElement* e, const PolyData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
    WritePoints(AddChild(e, "OffsetPtList"), r.OffsetPtList);
}

void ReadData(const TiXmlElement* e, CurveData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const CurveData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadData(const TiXmlElement* e, CloseCurveData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const CloseCurveData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadAct(const TiXmlElement* e, ActItem& r) {
    ReadChild(e, "ID", r.ID);
    ReadAttrs(e, r);
}
void WriteAct(TiXmlElement* e, const ActItem& r) {
    WriteChild(e, "ID", r.ID);
    WriteAttrs(e, r);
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
    ReadAttrs(e, r);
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
    WriteAttrs(e, r);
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
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadRealsChild(e, "PrimeValue", r.PrimeValue);
    ReadRealsChild(e, "SlaveValue", r.SlaveValue);
    ReadTextsChild(e, "CommValue", r.CommValue);
}
void WriteData(TiXmlElement* e, const HistoData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WriteReals(AddChild(e, "PrimeValue"), r.PrimeValue);
    WriteReals(AddChild(e, "SlaveValue"), r.SlaveValue);
    WriteTexts(AddChild(e, "CommValue"), r.CommValue);
}

void ReadData(const TiXmlElement* e, FlowData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
    ReadPointsChild(e, "PtList", r.PtList);
}
void WriteData(TiXmlElement* e, const FlowData& r) {
    WriteAttrs(e, r);
    WriteCommon(e, r.Base);
    WritePoints(AddChild(e, "PtList"), r.PtList);
}

void ReadData(const TiXmlElement* e, WaveData& r) {
    ReadAttrs(e, r);
    ReadCommon(e, r.Base);
}
void WriteData(TiXmlElement* e, const WaveData& r) {
    WriteAttrs(e, r);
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
    ReadAttrs(e, f);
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
    WriteAttrs(e, f);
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
    ReadAttrs(e, r);
    ReadChild(e, "RulerPen", r.RulerPen);
    ReadChild(e, "RulerFont", r.RulerFont);
    ReadChild(e, "RulerTAlign", r.RulerTAlign);
    ReadTextsChild(e, "ExComment", r.ExComment);
}

void WriteRulerSide(TiXmlElement* e, const RulerSide& r) {
    WriteAttrs(e, r);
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

void Read(const TiXmlElement* e, CtrlHeader& r) { ReadAttrs(e, r); }
void Write(TiXmlElement* e, const CtrlHeader& r) { WriteAttrs(e, r); }

void Read(const TiXmlElement* e, GradientLine& r) { ReadAttrs(e, r); }
void Write(TiXmlElement* e, const GradientLine& r) { WriteAttrs(e, r); }

void Read(const TiXmlElement* e, BrushRecord& r) {
    ReadAttrs(e, r);
    ReadChild(e, "LineGBrushInfo", r.LineGBrushInfo);
}
void Write(TiXmlElement* e, const BrushRecord& r) {
    WriteAttrs(e, r);
    WriteChild(e, "LineGBrushInfo", r.LineGBrushInfo);
}

void Read(const TiXmlElement* e, PenRecord& r) {
    ReadAttrs(e, r);
    ReadChild(e, "PenBrush", r.PenBrush);
}
void Write(TiXmlElement* e, const PenRecord& r) {
    WriteAttrs(e, r);
    WriteChild(e, "PenBrush", r.PenBrush);
}

void Read(const TiXmlElement* e, FontRecord& r) {
    ReadAttrs(e, r);
    ReadChild(e, "PenBrush", r.PenBrush);
}
void Write(TiXmlElement* e, const FontRecord& r) {
    WriteAttrs(e, r);
    WriteChild(e, "PenBrush", r.PenBrush);
}

void Read(const TiXmlElement* e, TextFormat& r) { ReadAttrs(e, r); }
void Write(TiXmlElement* e, const TextFormat& r) { WriteAttrs(e, r); }

void Read(const TiXmlElement* e, RectF& r) { ReadAttrs(e, r); }
void Write(TiXmlElement* e, const RectF& r) { WriteAttrs(e, r); }
void Read(const TiXmlElement* e, RectI& r) { ReadAttrs(e, r); }
void Write(TiXmlElement* e, const RectI& r) { WriteAttrs(e, r); }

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
    if (const TiXmlElement* d = Child(e, "Data")) ReadAttrs(d, r.Data);
    ReadChild(e, "BkBrush", r.BkBrush);
    ReadChild(e, "HPen", r.HPen);
    ReadChild(e, "VPen", r.VPen);
}
void Write(TiXmlElement* e, const BkRecord& r) {
    WriteAttrs(AddChild(e, "Data"), r.Data);
    WriteChild(e, "BkBrush", r.BkBrush);
    WriteChild(e, "HPen", r.HPen);
    WriteChild(e, "VPen", r.VPen);
}

void Read(const TiXmlElement* e, ContentRecord& r) {
    if (const TiXmlElement* d = Child(e, "Data")) ReadAttrs(d, r.Data);
    ReadChild(e, "Font", r.Font);
    ReadChild(e, "TAlign", r.TAlign);
}
void Write(TiXmlElement* e, const ContentRecord& r) {
    WriteAttrs(AddChild(e, "Data"), r.Data);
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
    ReadAttrs(e, r);
    ReadChild(e, "PenLeft", r.PenLeft);
    ReadChild(e, "PenRight", r.PenRight);
    ReadChild(e, "PenTop", r.PenTop);
    ReadChild(e, "PenBottom", r.PenBottom);
}

void Write(TiXmlElement* e, const PageInfoRecord& r) {
    WriteAttrs(e, r);
    WriteChild(e, "PenLeft", r.PenLeft);
    WriteChild(e, "PenRight", r.PenRight);
    WriteChild(e, "PenTop", r.PenTop);
    WriteChild(e, "PenBottom", r.PenBottom);
}

}  // namespace folvane::xml
