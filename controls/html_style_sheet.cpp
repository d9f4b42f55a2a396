#include "controls/html_style_sheet.h"

#include <QStringList>

namespace html {

QString DefaultStyleSheet() {
    const QStringList lines = {
        QStringLiteral("body {font-size: 10pt; color:black; font-family:Verdana}"),
        QStringLiteral("p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}"),
        QStringLiteral("h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}"),
        QStringLiteral("h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}"),
        QStringLiteral("h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}"),
        QStringLiteral("h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}"),
        QStringLiteral("h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}"),
        QStringLiteral("h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}"),
        QStringLiteral("pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}"),
        QStringLiteral("code {color:#990000; font-family:Arial}"),
        QStringLiteral("a:link {text-decoration:none; color:blue}"),
        QStringLiteral("a:hover {text-decoration:underline; color:blue}"),
        QStringLiteral("sub {font-size:65%; vertical-align:bottom}"),
        QStringLiteral("sup {font-size:65%; vertical-align:top}"),
        QStringLiteral("big {font-size:125%}"),
        QStringLiteral("small {font-size:75%}"),
        QStringLiteral(".cpp-comment {color:green; font-style:italic}"),
    };
    QString sheet;
    for (const QString& l : lines) sheet += l + QStringLiteral("\r\n");
    return sheet;
}

void ParseStyleSheet(const QString& text, StyleClasses* classes) {
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (true) {
        while (i < n && !(text[i].isLetterOrNumber() || text[i] == u'.')) ++i;
        if (i >= n) return;
        const int ss = i;
        while (i < n && text[i] != u' ' && text[i] != u'{') ++i;
        const QString selector = text.mid(ss, i - ss).toLower();
        const int open = text.indexOf(u'{', i);
        if (open < 0) return;
        const int close = text.indexOf(u'}', open + 1);
        if (close < 0) return;
        const QString declarations = text.mid(open + 1, close - open - 1);
        if (!selector.isEmpty() && !declarations.trimmed().isEmpty()) (*classes)[selector] = declarations;
        i = close + 1;
    }
}

}  // namespace html
