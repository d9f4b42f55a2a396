#pragma once

// The template element of a control: "FieldBase" (the property record) and
// "FieldRc" (the placement), with every record kind below them. Integers are
// written "%d", reals "%f" (font Size, ruler LineLen and pie angles as whole
// numbers), colours as the signed decimal of the ARGB word, text as UTF-8;
// numbers are read and written in the C locale whatever the process locale.
// An absent number reads as 0; a missing child leaves its record as it was.

#include <tinyxml.h>

#include <QString>

#include <cstdint>
#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane::xml {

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
