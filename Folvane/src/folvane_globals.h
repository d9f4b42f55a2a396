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
// An image path of a template, inside the base folder: a relative one is
// taken from it (".\\logo.bmp" and "logo.bmp" are the base folder's
// logo.bmp, "..\\x" lies outside), an absolute one only when inside it;
// backslashes are folder separators. "" with the reason when the path is
// refused (outside the folder, missing, or no regular file).
QString ResolveImagePath(const QString& path, QString* why = nullptr);

// Template text: wide to UTF-8 and back, through the conversion object.
std::string ToUtf8(const QString& text);
QString FromUtf8(const char* text);

}  // namespace folvane
