#pragma once

// Option lists of the PDF layer: text of the form
//   key=value key={a b {c d}} flag
// Values are single tokens or brace-grouped lists (which nest); a key with no
// value is a boolean true. Braces must balance and keys must be known to the
// call that reads them, otherwise the call fails with a PdfError.

#include <QColor>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace pdf {

struct OptionValue {
    QString token;                    // the text of a single token, or the inside of a group
    std::vector<OptionValue> items;   // the parts of a brace group
    bool group = false;
};

class OptionList {
public:
    // Parses the text; throws PdfError (numbered as a syntax error) on bad input.
    static OptionList Parse(const QString& text, const char* api);

    bool Has(const QString& key) const { return m_values.count(key) != 0; }
    // Every key must be in `known`; throws PdfError naming the first one that is not.
    void CheckKeys(std::initializer_list<const char*> known, const char* api) const;
    const OptionValue* Get(const QString& key) const;
    std::vector<QString> Keys() const;

    // Typed readers; a present value of the wrong kind throws PdfError.
    QString Text(const QString& key, const QString& fallback = QString()) const;
    double Number(const QString& key, double fallback) const;
    bool Bool(const QString& key, bool fallback) const;
    // Numbers of a group ("{6 2}"), or one number as a one-item list.
    std::vector<double> Numbers(const QString& key) const;
    // A percentage "{3.4%}" or "3.4%" as 3.4; a plain number counts as itself.
    std::optional<double> Percent(const QString& key) const;
    // A colour "{rgb r g b}", "{gray g}" or "{cmyk c m y k}" (components 0..1).
    std::optional<QColor> Colour(const QString& key) const;

private:
    std::map<QString, OptionValue> m_values;
    const char* m_api = "";
};

// Numbers in option values: a plain decimal in the C locale.
double ParseOptionNumber(const QString& token, bool* ok);

}  // namespace pdf
