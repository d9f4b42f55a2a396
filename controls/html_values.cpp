#include "controls/html_values.h"

#include "controls/sys_colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <cstdint>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace html {

int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t half = (c < 0 ? -static_cast<int64_t>(c) : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const int64_t q = ((p < 0 ? -p : p) + half) / (c < 0 ? -static_cast<int64_t>(c) : c);
    return static_cast<int>(std::clamp<int64_t>(negative ? -q : q, INT_MIN, INT_MAX));
}

unsigned ParseNumber(QStringView text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace()) ++i;
    unsigned base = 10;
    if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && text[i] == u'0') {
        base = 8;
    }
    uint64_t v = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        unsigned d;
        if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
        else break;
        if (d >= base) break;
        v = v * base + d;
        if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
    }
    return static_cast<unsigned>(v);
}

int ParseDecimal(QStringView text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i].isSpace()) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t v = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -v : v);
}

int ParseLength(QStringView text, int current, bool fontSizeTable, const LengthContext& context) {
    // Taken wide and held to kMaxLength: "2147483647in" and sums of such
    // lengths in the layout overflowed.
    const auto held = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kMaxLength, kMaxLength)); };
    if (text.isEmpty()) return current;
    if (text.endsWith(u'%')) return held(MulDiv(current, ParseDecimal(text.left(text.size() - 1)), 100));
    QStringView t = text;
    if (t.startsWith(u'+') || t.startsWith(u'-')) t = t.mid(1);
    const int64_t n = ParseDecimal(t);
    const QStringView unit = t.size() >= 2 ? t.right(2) : QStringView();
    const int64_t dpi = context.logPixelsY;
    if (unit == u"px") return held(n);
    if (unit == u"ex") return held(n * (context.exHeight ? context.exHeight() : 0));
    if (unit == u"em") return held(n * context.emHeight);
    if (unit == u"in") return held(n * dpi);
    if (unit == u"cm") return held(static_cast<int64_t>(static_cast<double>(n) * static_cast<double>(dpi) * 0.39370078740157477));
    if (unit == u"mm") return held(static_cast<int64_t>(static_cast<double>(n) * static_cast<double>(dpi) * 0.03937007874015748));
    if (unit == u"pt") return held(n * dpi / 72);
    if (unit == u"pc") return held(n * dpi / 6);
    const unsigned v = ParseNumber(t);
    if (fontSizeTable && v >= 1 && v <= 7) {
        static const int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
        return kSizes[v - 1];
    }
    return held(static_cast<int64_t>(v & 0x7FFFFFFF));
}

namespace {

const char* const kWebColors[] = {
    "aqua", "black", "blue", "brown", "cyan", "gold", "gray", "green", "magenta", "maroon", "navy",
    "olive", "orange", "pink", "purple", "red", "silver", "snow", "violet", "white", "yellow",
    "aliceblue", "antiquewhite", "aquamarine", "azure", "beige", "bisque", "blanchedalmond",
    "blueviolet", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral", "cornflowerblue",
    "cornsilk", "crimson", "darkblue", "darkcyan", "darkgoldenrod", "darkgray", "darkgreen",
    "darkkhaki", "darkmagenta", "darkolivegreen", "darkorange", "darkorchid", "darkred",
    "darksalmon", "darkseagreen", "darkslateblue", "darkslategray", "darkturquoise", "darkviolet",
    "deeppink", "deepskyblue", "dimgray", "dodgerblue", "firebrick", "floralwhite", "forestgreen",
    "fuchsia", "gainsboro", "ghostwhite", "goldenrod", "greenyellow", "honeydew", "hotpink",
    "indianred", "indigo", "ivory", "khaki", "lavender", "lavenderblush", "lawngreen",
    "lemonchiffon", "lightblue", "lightcoral", "lightcyan", "lightgoldenrodyellow", "lightgreen",
    "lightgrey", "lightpink", "lightsalmon", "lightseagreen", "lightskyblue", "lightslategray",
    "lightsteelblue", "lightyellow", "lime", "limegreen", "linen", "mediumaquamarine", "mediumblue",
    "mediumorchid", "mediumpurple", "mediumseagreen", "mediumslateblue", "mediumspringgreen",
    "mediumturquoise", "mediumvioletred", "midnightblue", "mintcream", "mistyrose", "moccasin",
    "navajowhite", "oldlace", "olivedrab", "orangered", "orchid", "palegoldenrod", "palegreen",
    "paleturquoise", "palevioletred", "papayawhip", "peachpuff", "peru", "plum", "powderblue",
    "rosybrown", "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen", "seashell", "sienna",
    "skyblue", "slateblue", "slategray", "springgreen", "steelblue", "tan", "teal", "thistle",
    "tomato", "turquoise", "wheat", "whitesmoke", "yellowgreen",
};

struct SysName {
    const char* name;
    int index;
};
const SysName kSysColors[] = {
    {"activeborder", 10}, {"activecaption", 2}, {"appworkspace", 12}, {"background", 1},
    {"buttonface", 15}, {"buttonhighlight", 20}, {"buttonshadow", 16}, {"buttontext", 18},
    {"captiontext", 9}, {"graytext", 17}, {"highlight", 13}, {"highlighttext", 14},
    {"inactiveborder", 11}, {"inactivecaption", 3}, {"inactivecaptiontext", 19},
    {"infobackground", 24}, {"infotext", 23}, {"menu", 4}, {"menutext", 7}, {"scrollbar", 0},
    {"threeddarkshadow", 21}, {"threedface", 15}, {"threedhighlight", 20},
    {"threedlightshadow", 22}, {"threedshadow", 16}, {"window", 5}, {"windowframe", 6},
    {"windowtext", 8},
};


}  // namespace

Color SysColor(int index) {
    // The controls' own mapping where it has the index, the palette's
    // nearest role for the others.
    using R = QPalette::ColorRole;
    const auto role = [](R r) { return RefFromColor(QGuiApplication::palette().color(QPalette::Active, r)); };
    switch (index) {
        case 0: return role(R::Button);
        case 1: return role(R::Dark);
        case 2: return role(R::Highlight);
        case 3: return role(R::Mid);
        case 4: return role(R::Window);
        case 6: return role(R::Shadow);
        case 7: return role(R::WindowText);
        case 9: return role(R::HighlightedText);
        case 10:
        case 11: return role(R::Window);
        case 12: return role(R::Dark);
        case 19: return RefFromColor(QGuiApplication::palette().color(QPalette::Disabled, R::WindowText));
        case 22: return role(R::Midlight);
        case 23: return role(R::ToolTipText);
        case 24: return role(R::ToolTipBase);
        default: return RefFromColor(::SysColor(index));
    }
}

ColorNames MakeColorNames() {
    ColorNames names;
    for (const char* n : kWebColors) names[QString::fromLatin1(n)] = RefFromColor(QColor(QLatin1String(n)));
    for (const SysName& s : kSysColors) names[QString::fromLatin1(s.name)] = SysColor(s.index);
    return names;
}

Color ParseColor(QStringView text, Color current, const ColorNames& names) {
    if (text.isEmpty()) return current;
    if (text[0] == u'#') {
        if (text.size() != 7) return current;
        bool ok = false;
        const unsigned v = text.mid(1).toUInt(&ok, 16);
        if (!ok) return current;
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    if (text[0].isDigit()) return ParseNumber(text);
    const auto it = names.find(text.toString());
    return it == names.end() ? current : it->second;
}

int ParseFontWeight(const QString& v, int current) {
    Q_UNUSED(current);
    if (v.isEmpty() || v == u"normal") return 400;
    if (v == u"bold") return 700;
    if (v == u"bolder") return 900;
    if (v == u"lighter") return 100;
    return ParseDecimal(v);
}

int ParseHAlign(const QString& v, int current) {
    if (v.isEmpty() || v == u"left") return kAlignLeft;
    if (v == u"center") return kAlignCenter;
    if (v == u"right") return kAlignRight;
    return current;
}

int ParseVAlign(const QString& v, int current) {
    if (v.isEmpty() || v == u"baseline") return kVAlignBaseline;
    if (v == u"middle" || v == u"vcenter") return kVAlignMiddle;
    if (v == u"top") return kVAlignTop;
    if (v == u"bottom") return kVAlignBottom;
    return current;
}

int ParseBorderStyle(const QString& v, int current) {
    if (v.isEmpty() || v == u"none") return kBorderNone;
    if (v == u"solid") return kBorderSolid;
    if (v == u"dotted") return kBorderDotted;
    if (v == u"dashed") return kBorderDashed;
    if (v == u"double") return kBorderDouble;
    return current;
}

void SetBorderWidth(HtmlStyle& style, int width) {
    style.borderWidth = width;
    if (width == 0) style.borderStyle = kBorderNone;
    else if (style.borderStyle == kBorderNone) style.borderStyle = kBorderSolid;
}

void SetBorderStyle(HtmlStyle& style, int borderStyle) {
    style.borderStyle = borderStyle;
    if (borderStyle != kBorderNone && style.borderWidth == 0) style.borderWidth = 1;
}

namespace {

bool IsNameStart(QChar c) { return c.isLetterOrNumber() || c == u'.'; }

}  // namespace

void ApplyDeclarations(const QString& declarations, HtmlStyle& style, const ColorNames& names,
                       const LengthContext& context) {
    const QString t = declarations.toLower();
    const int n = static_cast<int>(t.size());
    int i = 0;
    while (true) {
        while (i < n && !IsNameStart(t[i])) ++i;
        if (i >= n) break;
        const int ps = i;
        while (i < n && t[i] != u' ' && t[i] != u':') ++i;
        const QString prop = t.mid(ps, i - ps);
        while (i < n && t[i] == u' ') ++i;
        QString value;
        if (i < n && t[i] == u':') {
            ++i;
            while (i < n && t[i] == u' ') ++i;
            if (i < n && t[i] == u'"') {
                const int vs = ++i;
                while (i < n && t[i] != u'"') ++i;
                value = t.mid(vs, i - vs);
                if (i < n) ++i;
            } else {
                const int vs = i;
                while (i < n && t[i] != u';' && t[i] != u' ') ++i;
                value = t.mid(vs, i - vs);
            }
        }
        if (prop == u"font-size") {
            style.fontSize = ParseLength(value, style.fontSize, true, context);
        } else if (prop == u"font-family") {
            if (!value.isEmpty()) style.fontFamily = value;
        } else if (prop == u"font-style") {
            if (value.isEmpty() || value == u"normal") style.italic = 0;
            else if (value == u"italic" || value == u"oblique") style.italic = 1;
        } else if (prop == u"font-weight") {
            style.weight = ParseFontWeight(value, style.weight);
        } else if (prop == u"text-align") {
            style.hAlign = ParseHAlign(value, style.hAlign);
        } else if (prop == u"text-transform") {
            if (value.isEmpty() || value == u"none") style.textTransform = 0;
            else if (value == u"uppercase") style.textTransform = 1;
            else if (value == u"lowercase") style.textTransform = 2;
            else if (value == u"capitalize") style.textTransform = 3;
        } else if (prop == u"color") {
            style.textColor = ParseColor(value, style.textColor, names);
        } else if (prop == u"background-color") {
            if (value.isEmpty() || value == u"transparent") {
                style.bkMode = kTransparent;
            } else {
                style.bkMode = kOpaque;
                style.bkColor = ParseColor(value, style.bkColor, names);
            }
        } else if (prop == u"text-decoration") {
            const QStringList words = value.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts);
            if (words.isEmpty()) style.underline = style.strikeout = style.overline = 0;
            for (const QString& w : words) {
                if (w == u"none") style.underline = style.strikeout = style.overline = 0;
                else if (w == u"underline") style.underline = 1;
                else if (w == u"line-through") style.strikeout = 1;
                else if (w == u"overline") style.overline = 1;
            }
        } else if (prop == u"vertical-align") {
            style.vAlign = ParseVAlign(value, style.vAlign);
        } else if (prop == u"border-color") {
            style.borderLight = style.borderDark = ParseColor(value, style.borderLight, names);
        } else if (prop == u"border-width" || prop == u"size") {
            int w;
            if (value == u"thin") w = MulDiv(style.borderWidth, 75, 100);
            else if (value == u"medium") w = style.borderWidth;
            else if (value == u"thick") w = MulDiv(style.borderWidth, 125, 100);
            else w = ParseLength(value, style.borderWidth, false, context);
            SetBorderWidth(style, w);
        } else if (prop == u"border-style") {
            SetBorderStyle(style, ParseBorderStyle(value, style.borderStyle));
        } else if (prop == u"margin") {
            style.margin = ParseLength(value, style.margin, false, context);
        } else if (prop == u"padding") {
            style.padding = ParseLength(value, style.padding, false, context);
        }
    }
}

}  // namespace html
