#pragma once

// The process-wide 8-bit code page ("system ANSI code page") used for 8-bit
// text stored inside files: EDF header fields, recorder card blocks, XML values,
// hex-coded settings. GB18030 unless VANTORIX_CODEPAGE names another iconv code.

#include <QByteArray>
#include <QString>
#include <string>

namespace platform {

// The iconv name of the code page in use.
std::string CodePageName();

// Replaces the code page for the rest of the process (tests, maintainers).
// An empty name restores the default rule.
void SetCodePageName(const std::string& name);

// Wide (UTF-16) text to 8-bit text in the code page. Characters the code page
// cannot hold become '?'.
std::string ToCodePage(const QString& text);

// 8-bit text in the code page to wide text. Bytes that do not decode become
// U+FFFD; the result ends at the first zero byte.
QString FromCodePage(const std::string& bytes);
QString FromCodePage(const char* data, size_t size);

// The longest leading part of the text whose 8-bit form fits in maxBytes,
// cut at a character boundary (never in the middle of a multi-byte character).
std::string ToCodePageFitted(const QString& text, size_t maxBytes);

// Whether the bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(const QByteArray& bytes);

// How the bytes of a whole text file (INI, language file) are encoded.
enum class TextFileEncoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, CodePage };

// A whole text file's bytes to wide text: UTF-16LE, UTF-16BE or UTF-8 after their byte
// order marks (a stray odd byte of UTF-16 is dropped), UTF-8 when the bytes
// are valid UTF-8, else the code page (zero bytes kept as zero characters).
QString DecodeTextFile(const QByteArray& bytes, TextFileEncoding* encoding = nullptr);

}  // namespace platform
