#pragma once

// The template element of a control: "FieldBase" (the property record) and
// "FieldRc" (the placement), with every record kind below them. Integers are
// written "%d", reals "%f" (font Size, ruler LineLen and pie angles as whole
// numbers), colours as the signed decimal of the ARGB word, text as UTF-8;
// numbers are read and written in the C locale whatever the process locale.
// Each record's attributes and child elements are named once, in a field
// table (XML name, kind, member and, for an attribute, the record's default)
// that both the reader and the writer walk. A record read from a template
// starts from its defaults: a missing attribute or child leaves it as it was.

#include <tinyxml.h>

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane::xml {

enum class FieldKind { Int, Real, Whole, Colour, Text, Element };

// One line of a record's table. An attribute names its member and its
// default; an element (a child record or list) reads and writes its child.
template <class R>
struct RecordField {
    const char* name = nullptr;
    FieldKind kind = FieldKind::Int;
    int R::*i = nullptr;
    double R::*d = nullptr;
    std::uint32_t R::*c = nullptr;
    QString R::*t = nullptr;
    double number = 0.0;     // the default of a number or colour
    const char* text = "";   // the default of a text, UTF-8
    void (*read)(const TiXmlElement*, R&) = nullptr;
    void (*write)(TiXmlElement*, const R&) = nullptr;
};
template <class R>
using FieldTable = std::span<const RecordField<R>>;

#define FOLVANE_DECLARE_FIELDS(Type) FieldTable<Type> FieldsOf(const Type*);
#define FOLVANE_RECORDS_WITH_FIELDS(X)                                                                         \
    X(CtrlHeader) X(GradientLine) X(BrushRecord) X(PenRecord) X(FontRecord) X(TextFormat) X(RectF) X(RectI)    \
    X(FigureCommon) X(BkData) X(BkRecord) X(ContentData) X(ContentRecord) X(BorderRecord) X(RulerSide)         \
    X(RulerRecord) X(LineData) X(RectData) X(PieData) X(PolyData) X(CurveData) X(CloseCurveData) X(ActItem)    \
    X(ComplexData) X(HistoData) X(FlowData) X(WaveData) X(LineFigure) X(ArcFigure) X(CurveFigure)            \
    X(AutoWaveFigure) X(PieFigure) X(PolyFigure) X(CloseCurveFigure) X(ComplexFigure) X(RectFigure)           \
    X(UnionComplexFigure) X(HistoFigure) X(FPieFigure) X(FlowStrFigure) X(FigureLayer) X(PageInfoRecord)
FOLVANE_RECORDS_WITH_FIELDS(FOLVANE_DECLARE_FIELDS)
#undef FOLVANE_DECLARE_FIELDS

// Sets every attribute of the table to its default (children are left alone).
template <class R>
void SetTableDefaults(R& r) {
    for (const RecordField<R>& f : FieldsOf(&r)) {
        switch (f.kind) {
            case FieldKind::Int: r.*f.i = static_cast<int>(f.number); break;
            case FieldKind::Real:
            case FieldKind::Whole: r.*f.d = f.number; break;
            case FieldKind::Colour: r.*f.c = static_cast<std::uint32_t>(f.number); break;
            case FieldKind::Text: r.*f.t = QString::fromUtf8(f.text); break;
            case FieldKind::Element: break;
        }
    }
}

// Values.
int ReadInt(const TiXmlElement* e, const char* name);
double ReadReal(const TiXmlElement* e, const char* name);
std::uint32_t ReadColour(const TiXmlElement* e, const char* name);
QString ReadText(const TiXmlElement* e, const char* name);
void WriteInt(TiXmlElement* e, const char* name, int value);
void WriteReal(TiXmlElement* e, const char* name, double value);
void WriteWholeReal(TiXmlElement* e, const char* name, double value);
void WriteColour(TiXmlElement* e, const char* name, std::uint32_t value);
void WriteText(TiXmlElement* e, const char* name, const QString& value);

// Parses the leading number of a text the way the reader does (0 when none).
int ParseInt(const char* text);
double ParseReal(const char* text);
QString FormatReal(double value);

// Appends a new child element and returns it.
TiXmlElement* AddChild(TiXmlElement* parent, const char* name);

// Shared pieces.
void Read(const TiXmlElement* e, CtrlHeader& r);
void Write(TiXmlElement* e, const CtrlHeader& r);
void Read(const TiXmlElement* e, GradientLine& r);
void Write(TiXmlElement* e, const GradientLine& r);
void Read(const TiXmlElement* e, BrushRecord& r);
void Write(TiXmlElement* e, const BrushRecord& r);
void Read(const TiXmlElement* e, PenRecord& r);
void Write(TiXmlElement* e, const PenRecord& r);
void Read(const TiXmlElement* e, FontRecord& r);
void Write(TiXmlElement* e, const FontRecord& r);
void Read(const TiXmlElement* e, TextFormat& r);
void Write(TiXmlElement* e, const TextFormat& r);
void Read(const TiXmlElement* e, RectF& r);
void Write(TiXmlElement* e, const RectF& r);
void Read(const TiXmlElement* e, RectI& r);
void Write(TiXmlElement* e, const RectI& r);
void ReadPoints(const TiXmlElement* e, PointList& list);
void WritePoints(TiXmlElement* e, const PointList& list);
void ReadReals(const TiXmlElement* e, std::vector<double>& list);
void WriteReals(TiXmlElement* e, const std::vector<double>& list);
void ReadTexts(const TiXmlElement* e, std::vector<QString>& list);
void WriteTexts(TiXmlElement* e, const std::vector<QString>& list);

// Sections, layers and the whole record.
void Read(const TiXmlElement* e, BkRecord& r);
void Write(TiXmlElement* e, const BkRecord& r);
void Read(const TiXmlElement* e, ContentRecord& r);
void Write(TiXmlElement* e, const ContentRecord& r);
void Read(const TiXmlElement* e, BorderRecord& r);
void Write(TiXmlElement* e, const BorderRecord& r);
void Read(const TiXmlElement* e, RulerRecord& r);
void Write(TiXmlElement* e, const RulerRecord& r);
// A layer's lists are appended to, not emptied first; a figure stays in the
// layer it was read from whatever its stored FigLevel.
void ReadLayer(const TiXmlElement* e, FigureLayer& layer);
void WriteLayer(TiXmlElement* e, const FigureLayer& layer);
void ReadFieldBase(const TiXmlElement* e, FieldBase& r);
void WriteFieldBase(TiXmlElement* e, const FieldBase& r);

// The control element: "FieldBase" then "FieldRc" ("RcIdx", "RcLp").
void ReadControlBody(const TiXmlElement* e, FieldBase& base, RectI& cell, RectF& logical);
void WriteControlBody(TiXmlElement* e, const FieldBase& base, const RectI& cell, const RectF& logical);

// The page setup element "PageInfo".
void Read(const TiXmlElement* e, PageInfoRecord& r);
void Write(TiXmlElement* e, const PageInfoRecord& r);

}  // namespace folvane::xml
