#include "platform/pdf/option_list.h"

#include <charconv>
#include <string>

#include "platform/pdf/pdf_error.h"

namespace pdf {

double ParseOptionNumber(const QString& token, bool* ok) {
    const std::string s = token.trimmed().toStdString();
    double v = 0.0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    const auto r = std::from_chars(first, last, v);
    *ok = !s.empty() && r.ec == std::errc() && r.ptr == last;
    return *ok ? v : 0.0;
}

namespace {

[[noreturn]] void Fail(int number, const QString& message, const char* api) {
    throw PdfError(number, message, QString::fromLatin1(api));
}

// The index of the brace that closes the group opening at `open`.
qsizetype GroupEnd(const QString& text, qsizetype open, const char* api) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return i;
    }
    Fail(kErrOptionSyntax, QStringLiteral("Unbalanced braces in option list"), api);
}

// A brace group from `open` to its closing brace, with its items.
OptionValue Group(const QString& text, qsizetype open, qsizetype close, const char* api);

// Splits a list body into its items: tokens and brace groups.
std::vector<OptionValue> SplitItems(const QString& text, const char* api) {
    std::vector<OptionValue> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace()) ++i;
        if (i >= n) break;
        OptionValue v;
        if (text[i] == '{') {
            const qsizetype close = GroupEnd(text, i, api);
            v = Group(text, i, close, api);
            i = close + 1;
        } else if (text[i] == '}') {
            Fail(kErrOptionSyntax, QStringLiteral("Unbalanced braces in option list"), api);
        } else {
            const qsizetype start = i;
            while (i < n && !text[i].isSpace() && text[i] != '{' && text[i] != '}') ++i;
            v.token = text.mid(start, i - start);
        }
        out.push_back(std::move(v));
    }
    return out;
}

OptionValue Group(const QString& text, qsizetype open, qsizetype close, const char* api) {
    OptionValue v;
    v.group = true;
    v.token = text.mid(open + 1, close - open - 1);
    v.items = SplitItems(v.token, api);
    return v;
}

}  // namespace

OptionList OptionList::Parse(const QString& text, const char* api) {
    OptionList list;
    list.m_api = api;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace()) ++i;
        if (i >= n) break;
        const qsizetype start = i;
        while (i < n && (text[i].isLetterOrNumber() || text[i] == '_')) ++i;
        if (i == start) Fail(kErrOptionSyntax, QStringLiteral("Option list syntax error at '%1'").arg(text.mid(start, 16)), api);
        const QString key = text.mid(start, i - start).toLower();
        OptionValue value;
        if (i < n && text[i] == '=') {
            ++i;
            if (i >= n || text[i].isSpace())
                Fail(kErrOptionValue, QStringLiteral("Option '%1' has no value").arg(key), api);
            if (text[i] == '{') {
                const qsizetype close = GroupEnd(text, i, api);
                value = Group(text, i, close, api);
                i = close + 1;
            } else {
                const qsizetype vs = i;
                while (i < n && !text[i].isSpace()) {
                    if (text[i] == '{' || text[i] == '}')
                        Fail(kErrOptionSyntax, QStringLiteral("Unbalanced braces in option list"), api);
                    ++i;
                }
                value.token = text.mid(vs, i - vs);
            }
        } else {
            value.token = QStringLiteral("true");
        }
        if (i < n && !text[i].isSpace())
            Fail(kErrOptionSyntax, QStringLiteral("Option list syntax error at '%1'").arg(text.mid(i, 16)), api);
        list.m_values[key] = std::move(value);
    }
    return list;
}

void OptionList::CheckKeys(std::initializer_list<const char*> known, const char* api) const {
    for (const auto& [key, value] : m_values) {
        bool found = false;
        for (const char* k : known) found = found || key == QLatin1String(k);
        if (!found) Fail(kErrUnknownOption, QStringLiteral("Unknown option '%1'").arg(key), api);
    }
}

const OptionValue* OptionList::Get(const QString& key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

std::vector<QString> OptionList::Keys() const {
    std::vector<QString> keys;
    for (const auto& [key, value] : m_values) keys.push_back(key);
    return keys;
}

QString OptionList::Text(const QString& key, const QString& fallback) const {
    const OptionValue* v = Get(key);
    return v == nullptr ? fallback : v->token;
}

double OptionList::Number(const QString& key, double fallback) const {
    const OptionValue* v = Get(key);
    if (v == nullptr) return fallback;
    bool ok = false;
    const double d = ParseOptionNumber(v->group && v->items.size() == 1 ? v->items.front().token : v->token, &ok);
    if (!ok) Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad number '%2'").arg(key, v->token), m_api);
    return d;
}

bool OptionList::Bool(const QString& key, bool fallback) const {
    const OptionValue* v = Get(key);
    if (v == nullptr) return fallback;
    if (v->token == QLatin1String("true")) return true;
    if (v->token == QLatin1String("false")) return false;
    Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad boolean value '%2'").arg(key, v->token), m_api);
}

std::vector<double> OptionList::Numbers(const QString& key) const {
    std::vector<double> out;
    const OptionValue* v = Get(key);
    if (v == nullptr) return out;
    std::vector<OptionValue> single;
    const std::vector<OptionValue>& items = v->group ? v->items : (single = {*v});
    for (const OptionValue& item : items) {
        bool ok = false;
        const double d = ParseOptionNumber(item.token, &ok);
        if (!ok || item.group) Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad number '%2'").arg(key, item.token), m_api);
        out.push_back(d);
    }
    return out;
}

std::optional<double> OptionList::Percent(const QString& key) const {
    const OptionValue* v = Get(key);
    if (v == nullptr) return std::nullopt;
    QString t = v->group && v->items.size() == 1 ? v->items.front().token : v->token;
    if (t.endsWith('%')) t.chop(1);
    bool ok = false;
    const double d = ParseOptionNumber(t, &ok);
    if (!ok) Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad value '%2'").arg(key, v->token), m_api);
    return d;
}

std::optional<QColor> OptionList::Colour(const QString& key) const {
    const OptionValue* v = Get(key);
    if (v == nullptr) return std::nullopt;
    if (!v->group || v->items.empty()) Fail(kErrOptionValue, QStringLiteral("Option '%1' needs a colour list").arg(key), m_api);
    const QString space = v->items.front().token.toLower();
    std::vector<double> c;
    for (size_t i = 1; i < v->items.size(); ++i) {
        bool ok = false;
        const double d = ParseOptionNumber(v->items[i].token, &ok);
        if (!ok || d < 0.0 || d > 1.0)
            Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad colour value '%2'").arg(key, v->items[i].token), m_api);
        c.push_back(d);
    }
    if (space == QLatin1String("rgb") && c.size() == 3) return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]));
    if (space == QLatin1String("gray") && c.size() == 1) return QColor::fromRgbF(float(c[0]), float(c[0]), float(c[0]));
    if (space == QLatin1String("cmyk") && c.size() == 4)
        return QColor::fromCmykF(float(c[0]), float(c[1]), float(c[2]), float(c[3])).toRgb();
    Fail(kErrOptionValue, QStringLiteral("Option '%1' has bad colour '%2'").arg(key, v->token), m_api);
}

}  // namespace pdf
