#pragma once

// The style record every piece of HTML text is drawn in, and the font it
// makes. Colours are COLORREF words (0x00BBGGRR).

#include <QFont>
#include <QString>
#include <cstdint>

#include "controls/colorref.h"

namespace html {

using Color = COLORREF;

enum BkMode : int { kTransparent = 1, kOpaque = 2 };
enum HAlign : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignJustify = 3 };
enum VAlign : int { kVAlignTop = 0, kVAlignMiddle = 1, kVAlignBottom = 2, kVAlignBaseline = 3 };
enum BorderStyle : int { kBorderNone = 0, kBorderSolid = 1, kBorderDashed = 2, kBorderDotted = 3, kBorderDouble = 6 };
enum LinkKind : int { kLinkNone = 0, kLinkHref = 1, kLinkMsg = 2 };

struct HtmlStyle {
    QString name;
    int fontSize = 16;
    int weight = 400;
    int italic = 0;
    int underline = 0;
    int strikeout = 0;
    int overline = 0;
    QString fontFamily = QStringLiteral("Verdana");
    Color textColor = RGB(0, 0, 0);
    Color bkColor = RGB(255, 255, 255);
    Color borderLight = RGB(0, 0, 0);
    Color borderDark = RGB(0, 0, 0);
    Color bkMidColor = RGB(255, 255, 255);
    Color bkEndColor = RGB(255, 255, 255);
    int bkMode = kTransparent;
    int bkEffect = -1;
    QString bkImage;
    int hAlign = kAlignLeft;
    int vAlign = kVAlignBaseline;
    int borderStyle = kBorderNone;
    int borderWidth = 0;
    int width = 0;
    int height = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    int textTransform = 0;
    int margin = 2;
    int padding = 0;
    int linkKind = kLinkNone;
    QString linkTarget;

    // Back to the built-in default; width, height and the reserved words stay.
    void ResetToDefault();
};

// The font a style draws in: the cell height in pixels, weight and flags.
struct HtmlFont {
    QString family;
    int size = 16;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool operator==(const HtmlFont&) const = default;
};

HtmlFont FontOfStyle(const HtmlStyle& style);
QFont ToQFont(const HtmlFont& font);

}  // namespace html
