#pragma once

// The services Folvane binds at load: the conversion object and the
// file-and-folder object, owned by the library's application object
// (ReportLibraryApp). Every use asks the bound object for its interface anew.

#include <QString>

#include <cstdint>
#include <string>

class IConversion;
class IFileDir;

namespace folvane {

extern IConversion* g_pConvObject;
extern IFileDir* g_pFileDirObject;

// The conversion service (id 2), or null when none is bound.
IConversion* Conversion();

// A new GUID text; empty when no conversion object is bound.
QString NewGuidText();

// x + 0.5 truncated toward zero (the conversion object's rounding).
std::int64_t RoundToInt64(double x);

// The file-and-folder service's base folder (empty when none is bound).
QString BaseFolder();
// An image path of a template: one that begins with a full stop names a file
// under the base folder (".\\logo.bmp" is the base folder's logo.bmp);
// backslashes are folder separators either way.
QString ResolveImagePath(const QString& path);

// Template text: wide to UTF-8 and back, through the conversion object.
std::string ToUtf8(const QString& text);
QString FromUtf8(const char* text);

}  // namespace folvane
