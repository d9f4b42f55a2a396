#pragma once

// The glossary of diagnosis phrases, "Glos.ini" in the program folder: section
// "GlosList" with "count" and the phrases under "0" .. "count - 1". Line breaks
// inside a phrase are kept through the INI file's "++" rule.

#include <QString>
#include <QStringList>

QString GlossaryPath();
// A missing file gives an empty list (the file is created empty, as every INI
// read does).
QStringList LoadGlossary(const QString& path);
// Rewrites the file with the list in order. False when it could not be written.
bool SaveGlossary(const QString& path, const QStringList& phrases);
// The text Insert hands back: every phrase followed by CR LF.
QString JoinGlossaryPhrases(const QStringList& phrases);
