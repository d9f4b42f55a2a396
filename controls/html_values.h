#pragma once

// The value parsers of the HTML drawer: numbers, lengths with their units,
// colours with the web and system colour names, and the declarations of a
// style rule applied to a style record.

#include <QString>
#include <QStringView>
#include <functional>
#include <map>

#include "controls/html_style.h"

namespace html {

// a * b / c rounded to the nearest, halves away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

// The unsigned number at the start of the text, its base from its prefix
// ("0x" hexadecimal, a leading 0 octal, else decimal); 0 when none.
unsigned ParseNumber(QStringView text);
// The decimal number at the start of the text (an optional sign first).
int ParseDecimal(QStringView text);

// What lengths in "ex", "em" and the absolute units are counted against.
struct LengthContext {
    std::function<int()> exHeight;  // height of the extent of "x" in the current font
    int emHeight = 0;     // text height of the current font
    int logPixelsY = 96;  // pixels per inch of the device
};

// Lengths are held to +-kMaxLength pixels, far past any page, so that the
// layout's sums of them stay inside int.
constexpr int kMaxLength = 1 << 16;
int ParseLength(QStringView text, int current, bool fontSizeTable, const LengthContext& context);

// The colour names: 140 web colours and 28 system colours.
using ColorNames = std::map<QString, Color>;
ColorNames MakeColorNames();
// The system colour of a classic system colour index, from the desktop palette.
Color SysColor(int index);
enum : int { kColorInfoText = 23, kColorInfoBk = 24 };

Color ParseColor(QStringView text, Color current, const ColorNames& names);

// Applies the declarations of one rule to the style (lower-cased first).
void ApplyDeclarations(const QString& declarations, HtmlStyle& style, const ColorNames& names,
                       const LengthContext& context);

// Keyword parsers shared by declarations and table attributes; each returns
// the current value for a word it does not know.
int ParseFontWeight(const QString& value, int current);
int ParseHAlign(const QString& value, int current);
int ParseVAlign(const QString& value, int current);
int ParseBorderStyle(const QString& value, int current);
// Sets the border width, keeping width and style consistent.
void SetBorderWidth(HtmlStyle& style, int width);
void SetBorderStyle(HtmlStyle& style, int borderStyle);

}  // namespace html
