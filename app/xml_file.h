#pragma once

// One XML settings file read and written through TinyXML.
//
// The file is read through QFile (paths never pass the 8-bit code page) and
// parsed from memory; UTF-8 with or without BOM, UTF-16LE with BOM and the
// 8-bit code page are accepted. Saving prints the whole document in TinyXML's layout and replaces
// the file through a temporary file and a rename, so a crash never leaves a
// half-written configuration. A file loaded and saved unchanged is written back
// byte for byte when it was in that layout.
//
// Numbers are read and written in the C locale whatever the process locale
// (a German desktop would otherwise write "0,1").

#include <tinyxml.h>

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <cstdint>
#include <string>

class XmlFile {
public:
    // Files larger or deeper than this are refused before parsing, with a
    // message naming the file.
    static constexpr qint64 kMaxFileBytes = 16 << 20;
    static constexpr int kMaxDepth = 256;

    XmlFile() = default;
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    // Reads and parses the file (inside a ReadOnceScope, once: app/read_once.h).
    // On failure the document is empty, the reason is kept in LastError() and,
    // unless quiet, a line goes to the error log.
    bool Load(const QString& path, bool quiet = false);

    // Writes the document to the path (empty: the loaded path). False when the
    // temporary file cannot be written or renamed; the old file then stays.
    bool Save(const QString& path = QString());

    TiXmlDocument& Doc() { return m_doc; }
    TiXmlElement* Root() { return m_doc.RootElement(); }
    const QString& Path() const { return m_path; }
    const QString& LastError() const { return m_error; }

    // The document as TinyXML prints it (what Save writes, without a BOM).
    std::string Print() const;

private:
    bool LoadFile(const QString& path, bool quiet);

    TiXmlDocument m_doc;
    QString m_path;
    QString m_error;
    bool m_bom = false;
    // The printed form of the document as loaded (a digest): a save of an
    // unchanged document leaves the file as it is.
    QByteArray m_loadedDigest;
};

namespace xml {

// The document a reader works on: the one its caller already parsed, else the
// file read into `file` (null when that fails, reported as Load reports it).
const TiXmlDocument* LoadedOr(const TiXmlDocument* loaded, XmlFile& file, const QString& path);

// First child element of that name, or null (parent may be null).
TiXmlElement* Child(TiXmlElement* parent, const char* name);
const TiXmlElement* Child(const TiXmlElement* parent, const char* name);
// The child, appended at the end when missing.
TiXmlElement* EnsureChild(TiXmlElement* parent, const char* name);

// The name of a numbered element or attribute: prefix and number ("Chan3", "CID0").
std::string NumberedName(const char* prefix, int number);
// The first child element named prefix + number, or null (parent may be null).
TiXmlElement* NumberedChild(TiXmlElement* parent, const char* prefix, int number);
const TiXmlElement* NumberedChild(const TiXmlElement* parent, const char* prefix, int number);

// Attribute readers: false when the element or attribute is missing or the text
// is not a number (the out value is then untouched).
bool GetInt(const TiXmlElement* e, const char* name, int* out);
bool GetDouble(const TiXmlElement* e, const char* name, double* out);
// Value of the first attribute read as an integer (the count attributes whose
// name the readers do not look at).
bool GetFirstAttributeInt(const TiXmlElement* e, int* out);

// A count read from a file, bounded by what the file holds and by
// kMaxListCount; 0 when negative. What it holds: the highest number of a child
// element or attribute named prefix + number (-1 when there is none).
constexpr int kMaxListCount = 4096;
int HighestNumberedChild(const TiXmlElement* e, const char* prefix);
int HighestNumberedAttribute(const TiXmlElement* e, const char* prefix);
int BoundedCount(int count, int highestPresent);

// Names of the listed attributes that the element lacks.
QStringList MissingAttributes(const TiXmlElement* e, std::initializer_list<const char*> names);
// One error-log line "<where> lacks A, B; <consequence>" when any is missing.
void LogMissingAttributes(const QString& where, const TiXmlElement* e, std::initializer_list<const char*> names,
                          const QString& consequence);

// Text attributes: UTF-8, or the 8-bit code page when the bytes are not UTF-8.
bool GetText(const TiXmlElement* e, const char* name, QString* out);
QString Text(const TiXmlElement* e, const char* name);

// Colours (0x00BBGGRR, red in the low byte) as the text "r,g,b".
bool GetColor(const TiXmlElement* e, const char* name, uint32_t* out);
void SetColor(TiXmlElement* e, const char* name, uint32_t color);

void SetInt(TiXmlElement* e, const char* name, int value);
void SetDouble(TiXmlElement* e, const char* name, double value);
void SetText(TiXmlElement* e, const char* name, const QString& value);

// C-locale number texts: shortest text that reads back to the same double.
std::string FormatDouble(double value);
bool ParseDouble(const char* text, double* out);
bool ParseInt(const char* text, int* out);

// 8-bit XML text to wide text (UTF-8 first, else the code page) and back (UTF-8).
QString DecodeText(const char* bytes);
std::string EncodeText(const QString& text);

}  // namespace xml
