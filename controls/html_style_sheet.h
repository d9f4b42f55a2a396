#pragma once

// The style sheet of named style classes: the default sheet and the parser
// of its CSS-like rules.

#include <QString>
#include <map>

namespace html {

// Selector (lower case) to declaration text.
using StyleClasses = std::map<QString, QString>;

QString DefaultStyleSheet();
// Rules are added to (or replace those in) the map; a rule without braces ends the text.
void ParseStyleSheet(const QString& text, StyleClasses* classes);

}  // namespace html
