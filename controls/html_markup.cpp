#include "controls/html_markup.h"

namespace html {

TagTable MakeTagTable() {
    TagTable t;
    auto add = [&](const char* name, int code, const char* style) {
        t[QString::fromLatin1(name)] = TagRecord{code, QString::fromLatin1(style)};
    };
    add("b", kTagBold, "bold");
    add("i", kTagItalic, "italic");
    add("em", kTagItalic, "italic");
    add("u", kTagUnderline, "underline");
    add("s", kTagStrikeout, "strikeout");
    add("strike", kTagStrikeout, "strikeout");
    add("font", kTagFont, "font");
    add("hr", kTagHr, "");
    add("br", kTagBr, "");
    add("t", kTagTab, "");
    add("left", kTagLeft, "left");
    add("center", kTagCenter, "center");
    add("right", kTagRight, "right");
    add("justify", kTagJustify, "justify");
    add("baseline", kTagBaseline, "baseline");
    add("top", kTagTop, "top");
    add("vcenter", kTagVCenter, "vcenter");
    add("middle", kTagVCenter, "vcenter");
    add("bottom", kTagBottom, "vcenter");
    add("bmp", kTagBmp, "");
    add("icon", kTagIcon, "");
    add("ilst", kTagIlst, "");
    add("string", kTagString, "");
    for (const char* n : {"body", "h1", "h2", "h3", "h4", "h5", "h6", "code", "pre", "big", "small", "sub", "sup"})
        add(n, kTagClass, n);
    add("span", kTagSpan, "span");
    add("a", kTagLink, "link");
    return t;
}

bool IsStyleTag(int code) {
    return (code >= 1 && code <= 5) || (code >= 9 && code <= 16) || (code >= 21 && code <= 23);
}

EntityTable MakeEntityTable() {
    return EntityTable{
        {QStringLiteral("&amp;"), QStringLiteral("&")},
        {QStringLiteral("&bull;"), QString(QChar(0x2022))},
        {QStringLiteral("&copy;"), QString(QChar(0x00A9))},
        {QStringLiteral("&euro;"), QString(QChar(0x20AC))},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&iquest;"), QString(QChar(0x00BF))},
        {QStringLiteral("&lt;"), QStringLiteral("<<")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&para;"), QString(QChar(0x00B6))},
        {QStringLiteral("&pound;"), QString(QChar(0x00A3))},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&reg;"), QString(QChar(0x00AE))},
        {QStringLiteral("&trade;"), QString(QChar(0x2122))},
    };
}

QString Preprocess(const QString& text, const EntityTable& entities) {
    QString t = text;
    for (const auto& [name, replacement] : entities) t.replace(name, replacement);
    t.remove(QChar(u'\r'));
    t.replace(QChar(u'\n'), QStringLiteral("<br>"));
    t.replace(QChar(u'\t'), QStringLiteral("<t>"));
    return t;
}

void SplitTag(QStringView content, QString* name, QString* attributes) {
    int i = 0;
    const int n = static_cast<int>(content.size());
    while (i < n && content[i] != u' ' && content[i] != u'=') ++i;
    *name = content.left(i).toString();
    if (i < n && content[i] == u' ') {
        while (i < n && content[i] == u' ') ++i;
    }
    *attributes = content.mid(i).toString();
}

Attributes ParseAttributes(QStringView a) {
    Attributes out;
    const int n = static_cast<int>(a.size());
    int i = 0;
    while (true) {
        while (i < n && !(a[i].isLetterOrNumber() || a[i] == u'.')) ++i;
        if (i >= n) break;
        const int ns = i;
        while (i < n && a[i] != u' ' && a[i] != u'=') ++i;
        const QString name = a.mid(ns, i - ns).toString();
        while (i < n && a[i] == u' ') ++i;
        QString value;
        if (i < n && a[i] == u'=') {
            ++i;
            while (i < n && a[i] == u' ') ++i;
            if (i < n && (a[i] == u'"' || a[i] == u'\'')) {
                const QChar q = a[i];
                const int vs = ++i;
                while (i < n && a[i] != q) ++i;
                value = a.mid(vs, i - vs).toString();
                if (i < n) ++i;
            } else {
                const int vs = i;
                while (i < n && a[i] != u' ') ++i;
                value = a.mid(vs, i - vs).toString();
            }
        }
        out.Add(name, value);
    }
    return out;
}

namespace {

// Whether the text at i (a "<") opens the tag "name": the name ends there.
bool TagNameAt(const QString& text, int i, QStringView name, int to) {
    const int s = i + 1;
    const int e = s + static_cast<int>(name.size());
    if (e > to) return false;
    if (QStringView(text).mid(s, name.size()) != name) return false;
    if (e == to) return true;
    const QChar c = text[e];
    return c == u'>' || c == u' ' || c == u'=';
}

bool Escaped(const QString& text, int i) { return i > 0 && text[i - 1] == u'<'; }

}  // namespace

int FindTag(const QString& text, QStringView name, int from, int to, bool skipTables) {
    int i = from;
    while (i < to) {
        i = text.indexOf(u'<', i);
        if (i < 0 || i >= to) return -1;
        if (!Escaped(text, i)) {
            if (TagNameAt(text, i, name, to)) return i;
            if (skipTables && TagNameAt(text, i, u"table", to)) {
                i = FindTableEnd(text, i, to);
                continue;
            }
        }
        ++i;
    }
    return -1;
}

int FindTableEnd(const QString& text, int start, int to) {
    int depth = 0;
    int i = start;
    while (i < to) {
        i = text.indexOf(u'<', i);
        if (i < 0 || i >= to) return to;
        if (!Escaped(text, i)) {
            if (TagNameAt(text, i, u"table", to)) {
                ++depth;
            } else if (TagNameAt(text, i, u"/table", to)) {
                if (--depth == 0) {
                    const int gt = text.indexOf(u'>', i);
                    return gt < 0 || gt >= to ? to : gt + 1;
                }
            }
        }
        ++i;
    }
    return to;
}

QString TagAttributesAt(const QString& text, int start, int to, int* end) {
    int gt = text.indexOf(u'>', start);
    if (gt < 0 || gt >= to) gt = to;
    if (end) *end = gt < to ? gt + 1 : to;
    QString name, attributes;
    SplitTag(QStringView(text).mid(start + 1, gt - start - 1), &name, &attributes);
    return attributes;
}

}  // namespace html
