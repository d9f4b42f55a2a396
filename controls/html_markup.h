#pragma once

// The markup of the HTML drawer: entities and preprocessing, the tag table,
// attribute strings, and the search for table parts that skips escaped
// brackets and nested tables.

#include <QString>
#include <QStringView>
#include <map>
#include <utility>
#include <vector>

namespace html {

enum TagCode : int {
    kTagBold = 1,
    kTagItalic = 2,
    kTagUnderline = 3,
    kTagStrikeout = 4,
    kTagFont = 5,
    kTagHr = 6,
    kTagBr = 7,
    kTagTab = 8,
    kTagLeft = 9,
    kTagCenter = 10,
    kTagRight = 11,
    kTagJustify = 12,
    kTagBaseline = 13,
    kTagTop = 14,
    kTagVCenter = 15,
    kTagBottom = 16,
    kTagBmp = 17,
    kTagIcon = 18,
    kTagIlst = 19,
    kTagString = 20,
    kTagClass = 21,
    kTagSpan = 22,
    kTagLink = 23,
};

struct TagRecord {
    int code = 0;
    QString styleName;  // empty for content tags
};

using TagTable = std::map<QString, TagRecord>;
using EntityTable = std::map<QString, QString>;

TagTable MakeTagTable();
EntityTable MakeEntityTable();
bool IsStyleTag(int code);

// Entities replaced in ascending order of name, carriage returns dropped,
// line feeds and tabs turned into their tags.
QString Preprocess(const QString& text, const EntityTable& entities);

// A tag's content split at its first blank or "=": the name and the rest
// without leading blanks (an "=" right behind the name stays first).
void SplitTag(QStringView content, QString* name, QString* attributes);

// The name/value pairs of an attribute string in written order; names
// matched exactly, the last of a repeated name wins a lookup.
class Attributes {
public:
    using Pair = std::pair<QString, QString>;
    void Add(const QString& name, const QString& value) { m_pairs.emplace_back(name, value); }
    bool Has(QStringView name) const { return Find(name) != nullptr; }
    QString Value(QStringView name) const {
        const QString* v = Find(name);
        return v ? *v : QString();
    }
    const QString* Find(QStringView name) const {
        for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    std::vector<Pair>::const_iterator begin() const { return m_pairs.begin(); }
    std::vector<Pair>::const_iterator end() const { return m_pairs.end(); }

private:
    std::vector<Pair> m_pairs;
};
Attributes ParseAttributes(QStringView attributes);

// Index of the "<" of the next tag "name" in [from, to), or -1; a "<" that
// follows another "<" is escaped text. With skipTables, tables met on the
// way are skipped whole.
int FindTag(const QString& text, QStringView name, int from, int to, bool skipTables = false);
// One past the ">" of the "/table" that closes the table opening at start
// (nested tables counted); `to` when it is missing.
int FindTableEnd(const QString& text, int start, int to);
// The attribute string of the tag opening at index start; *end gets one past its ">".
QString TagAttributesAt(const QString& text, int start, int to, int* end);

}  // namespace html
