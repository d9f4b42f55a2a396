#pragma once

// Pourvin's library-wide globals: the objects its application object binds
// (the report library, the conversion object, the file-and-folder object),
// and the console trace every step writes to.

#include <QString>

class IConversion;
class IFileDir;
class IReportLibrary;

namespace pourvin {

extern IReportLibrary* g_pReportLibrary;
extern IConversion* g_pConversion;
extern IFileDir* g_pFileDir;

// The file-and-folder object's base folder (the program folder), or "" when
// none is bound.
QString BaseFolder();

// One trace line on the console (a line break is added).
void Trace(const QString& line);

}  // namespace pourvin
