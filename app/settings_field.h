#pragma once

// Field tables of the settings records. A record lists its fields once: the
// XML attribute (and the child element holding it, if any), the member, the
// shipped default and the allowed range. Loading, saving, the named values,
// the analyses' guards and the missing-attribute lines all walk that one
// table, and a settings dialog binds its controls to the same fields
// (FieldValue / SetFieldValue, the range for its spin boxes).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace settings {

enum class FieldKind { Int, Double, Text, Color };

// Turns the stored text of a text field into the value and back; the plain
// form is the XML text itself.
struct TextCodec {
    QString (*decode)(const char* stored) = &xml::DecodeText;
    std::string (*encode)(const QString& value) = &xml::EncodeText;
};

template <class R>
struct Field {
    const char* attribute = nullptr;
    const char* element = nullptr;  // the child element holding it; null: the record's own element
    FieldKind kind = FieldKind::Int;
    int R::*intMember = nullptr;
    double R::*doubleMember = nullptr;
    QString R::*textMember = nullptr;
    uint32_t R::*colorMember = nullptr;
    TextCodec codec;
    double shipped = 0;  // numbers and colours
    double min = 0;      // allowed range; min > max: any value
    double max = -1;
    bool guarded = false;  // 0 or a value out of range stands for the shipped value
    bool saved = true;     // written back by the record's save

    bool HasRange() const { return min <= max; }
    bool InRange(double v) const { return !HasRange() || (v >= min && v <= max); }
    bool Numeric() const { return kind == FieldKind::Int || kind == FieldKind::Double; }
};

// ---- making fields ----

template <class R>
constexpr Field<R> IntField(const char* attribute, int R::*member, int shipped, int min = 0, int max = -1) {
    Field<R> f;
    f.attribute = attribute;
    f.kind = FieldKind::Int;
    f.intMember = member;
    f.shipped = shipped;
    f.min = min;
    f.max = max;
    return f;
}

// An analysis parameter: 0 (not configured) or a value out of range gives the shipped one.
template <class R>
constexpr Field<R> GuardedIntField(const char* attribute, int R::*member, int shipped, int min, int max) {
    Field<R> f = IntField(attribute, member, shipped, min, max);
    f.guarded = true;
    return f;
}

template <class R>
constexpr Field<R> DoubleField(const char* attribute, double R::*member, double shipped, double min = 0,
                               double max = -1) {
    Field<R> f;
    f.attribute = attribute;
    f.kind = FieldKind::Double;
    f.doubleMember = member;
    f.shipped = shipped;
    f.min = min;
    f.max = max;
    return f;
}

template <class R>
constexpr Field<R> TextField(const char* attribute, QString R::*member, TextCodec codec = TextCodec()) {
    Field<R> f;
    f.attribute = attribute;
    f.kind = FieldKind::Text;
    f.textMember = member;
    f.codec = codec;
    return f;
}

template <class R>
constexpr Field<R> ColorField(const char* attribute, uint32_t R::*member, uint32_t shipped = 0) {
    Field<R> f;
    f.attribute = attribute;
    f.kind = FieldKind::Color;
    f.colorMember = member;
    f.shipped = shipped;
    f.min = 0;
    f.max = 0xFFFFFF;  // 0x00BBGGRR
    return f;
}

// The same field in a child element of the record's element.
template <class R>
constexpr Field<R> In(const char* element, Field<R> f) {
    f.element = element;
    return f;
}

// A field the record reads but its save leaves alone.
template <class R>
constexpr Field<R> ReadOnly(Field<R> f) {
    f.saved = false;
    return f;
}

template <class R>
using FieldTable = std::span<const Field<R>>;

// ---- one field ----

// The number of a numeric or colour field.
template <class R>
double NumberOf(const R& r, const Field<R>& f) {
    switch (f.kind) {
        case FieldKind::Int: return r.*f.intMember;
        case FieldKind::Double: return r.*f.doubleMember;
        case FieldKind::Color: return r.*f.colorMember;
        case FieldKind::Text: break;
    }
    return 0;
}

template <class R>
void SetNumber(R& r, const Field<R>& f, double v) {
    switch (f.kind) {
        case FieldKind::Int: r.*f.intMember = static_cast<int>(v); break;
        case FieldKind::Double: r.*f.doubleMember = v; break;
        case FieldKind::Color: r.*f.colorMember = static_cast<uint32_t>(v); break;
        case FieldKind::Text: break;
    }
}

// The value for a dialog control: int, double, text or colour (uint).
template <class R>
QVariant FieldValue(const R& r, const Field<R>& f) {
    switch (f.kind) {
        case FieldKind::Int: return r.*f.intMember;
        case FieldKind::Double: return r.*f.doubleMember;
        case FieldKind::Text: return r.*f.textMember;
        case FieldKind::Color: return r.*f.colorMember;
    }
    return {};
}

// Takes a control's value; false (the record unchanged) when it is not of the
// field's kind or lies outside the range.
template <class R>
bool SetFieldValue(R& r, const Field<R>& f, const QVariant& value) {
    if (f.kind == FieldKind::Text) {
        if (!value.canConvert<QString>()) return false;
        r.*f.textMember = value.toString();
        return true;
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok || !f.InRange(v)) return false;
    if (f.kind == FieldKind::Int && (v < INT_MIN || v > INT_MAX)) return false;
    if (f.kind != FieldKind::Double && v != std::trunc(v)) return false;
    SetNumber(r, f, v);
    return true;
}

template <class R>
const TiXmlElement* FieldElement(const TiXmlElement* e, const Field<R>& f) {
    return f.element ? xml::Child(e, f.element) : e;
}

// Reads the field's attribute; false, with the member untouched, when it is
// missing or not readable.
template <class R>
bool ReadField(const TiXmlElement* record, const Field<R>& f, R& r) {
    const TiXmlElement* e = FieldElement(record, f);
    switch (f.kind) {
        case FieldKind::Int: return xml::GetInt(e, f.attribute, &(r.*f.intMember));
        case FieldKind::Double: return xml::GetDouble(e, f.attribute, &(r.*f.doubleMember));
        case FieldKind::Color: return xml::GetColor(e, f.attribute, &(r.*f.colorMember));
        case FieldKind::Text: {
            const char* stored = e ? e->Attribute(f.attribute) : nullptr;
            if (stored == nullptr) return false;
            r.*f.textMember = f.codec.decode(stored);
            return true;
        }
    }
    return false;
}

// Sets the attribute (the child element made when missing).
template <class R>
void WriteField(TiXmlElement* record, const Field<R>& f, const R& r) {
    TiXmlElement* e = f.element ? xml::EnsureChild(record, f.element) : record;
    switch (f.kind) {
        case FieldKind::Int: xml::SetInt(e, f.attribute, r.*f.intMember); break;
        case FieldKind::Double: xml::SetDouble(e, f.attribute, r.*f.doubleMember); break;
        case FieldKind::Color: xml::SetColor(e, f.attribute, r.*f.colorMember); break;
        case FieldKind::Text:
            if (e) e->SetAttribute(f.attribute, f.codec.encode(r.*f.textMember));
            break;
    }
}

// ---- the whole table ----

// The attributes that were missing or unreadable, in table order.
template <class R>
QStringList ReadFields(const TiXmlElement* e, FieldTable<R> fields, R& r) {
    QStringList unread;
    for (const Field<R>& f : fields)
        if (!ReadField(e, f, r)) unread << QString::fromLatin1(f.attribute);
    return unread;
}

// The saved fields, in table order.
template <class R>
void WriteFields(TiXmlElement* e, FieldTable<R> fields, const R& r) {
    for (const Field<R>& f : fields)
        if (f.saved) WriteField(e, f, r);
}

// Every number 0, every text empty.
template <class R>
void ClearFields(FieldTable<R> fields, R& r) {
    for (const Field<R>& f : fields) {
        if (f.kind == FieldKind::Text)
            r.*f.textMember = QString();
        else
            SetNumber(r, f, 0);
    }
}

// Every number and colour its shipped value (texts are left alone).
template <class R>
void ShippedFields(FieldTable<R> fields, R& r) {
    for (const Field<R>& f : fields)
        if (f.kind != FieldKind::Text) SetNumber(r, f, f.shipped);
}

// A copy in which each guarded field that is 0 or out of range has its shipped value.
template <class R>
R Guarded(R r, FieldTable<R> fields) {
    for (const Field<R>& f : fields) {
        if (!f.guarded) continue;
        const double v = NumberOf(r, f);
        if (v == 0 || !f.InRange(v)) SetNumber(r, f, f.shipped);
    }
    return r;
}

// "Name=value" of each numeric field outside its range.
template <class R>
QStringList OutOfRange(const R& r, FieldTable<R> fields) {
    QStringList out;
    for (const Field<R>& f : fields)
        if (f.Numeric() && !f.InRange(NumberOf(r, f)))
            out << QStringLiteral("%1=%2").arg(QString::fromLatin1(f.attribute)).arg(NumberOf(r, f));
    return out;
}

// (attribute, value) of the integer fields, in table order.
template <class R>
std::vector<std::pair<const char*, int32_t>> NamedInts(const R& r, FieldTable<R> fields) {
    std::vector<std::pair<const char*, int32_t>> out;
    for (const Field<R>& f : fields)
        if (f.kind == FieldKind::Int) out.emplace_back(f.attribute, r.*f.intMember);
    return out;
}

template <class R>
bool SameFields(const R& a, const R& b, FieldTable<R> fields) {
    for (const Field<R>& f : fields) {
        if (f.kind == FieldKind::Text) {
            if (a.*f.textMember != b.*f.textMember) return false;
        } else if (NumberOf(a, f) != NumberOf(b, f)) {
            return false;
        }
    }
    return true;
}

// The attributes of the record's own element that it lacks, in table order.
template <class R>
QStringList MissingFields(const TiXmlElement* e, FieldTable<R> fields) {
    QStringList missing;
    for (const Field<R>& f : fields) {
        const TiXmlElement* holder = FieldElement(e, f);
        if (holder == nullptr || holder->Attribute(f.attribute) == nullptr)
            missing << QString::fromLatin1(f.attribute);
    }
    return missing;
}

// One error-log line "<where> lacks A, B; <consequence>" when any is named.
inline void LogLacking(const QString& where, const QStringList& names, const QString& consequence) {
    if (!names.isEmpty())
        WriteErrorLog(QStringLiteral("%1 lacks %2; %3").arg(where, names.join(QStringLiteral(", ")), consequence));
}

// The same for the attributes the record's element lacks.
template <class R>
void LogMissingFields(const QString& where, const TiXmlElement* e, FieldTable<R> fields, const QString& consequence) {
    LogLacking(where, MissingFields(e, fields), consequence);
}

template <class R>
const Field<R>* FindField(FieldTable<R> fields, const char* attribute) {
    for (const Field<R>& f : fields)
        if (qstrcmp(f.attribute, attribute) == 0) return &f;
    return nullptr;
}

}  // namespace settings
