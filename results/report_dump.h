#pragma once

// A result cache file or "Rpt.res" as JSON, for the maintainer command. The
// record is chosen by the file name (without regard to case) and, where two
// layouts share a name, by the one the bytes fill exactly.

#include <QJsonObject>
#include <QString>

// false, with the reason, when the file cannot be read or matches no layout.
bool DumpResultFile(const QString& path, QJsonObject* out, QString* error);
