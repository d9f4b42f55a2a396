#include "app/xml_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "app/error_log.h"
#include "app/read_once.h"
#include "platform/fs/regular_file.h"
#include "platform/fs/safe_save.h"
#include "platform/text/code_page.h"
#include "platform/text/xml_depth.h"

namespace {

void ReportProblem(const QString& text) { WriteErrorLog(text); }

QByteArray Digest(const std::string& text) {
    return QCryptographicHash::hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
                                    QCryptographicHash::Sha256);
}

// Bytes of the file as UTF-8 for the parser; remembers whether a UTF-8 BOM was there.
QByteArray ToUtf8(const QByteArray& raw, bool* bom) {
    *bom = false;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        *bom = true;
        return raw.mid(3);
    }
    if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF &&
        static_cast<unsigned char>(raw[1]) == 0xFE) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        const QString text = decoder(raw.mid(2));
        QByteArray utf8 = text.toUtf8();
        // The declaration may still say UTF-16; the parser reads UTF-8 from here on.
        utf8.replace("encoding=\"UTF-16\"", "encoding=\"UTF-8\"");
        utf8.replace("encoding=\"utf-16\"", "encoding=\"UTF-8\"");
        return utf8;
    }
    return raw;
}

}  // namespace

namespace {

// The parses kept for the open ReadOnceScope.
struct KeptParse {
    TiXmlDocument doc;
    bool bom = false;
    QByteArray digest;
};
read_once::KeptParses<KeptParse> g_kept;

}  // namespace

bool XmlFile::Load(const QString& path, bool quiet) {
    read_once::Ticket ticket;
    if (const std::shared_ptr<const KeptParse> k = g_kept.Find(path, &ticket)) {
        m_doc = k->doc;
        m_bom = k->bom;
        m_loadedDigest = k->digest;
        m_path = path;
        m_error.clear();
        return true;
    }
    if (!LoadFile(path, quiet)) return false;
    if (ticket.Keeps()) g_kept.Keep(ticket, path, std::make_shared<const KeptParse>(KeptParse{m_doc, m_bom, m_loadedDigest}));
    return true;
}

bool XmlFile::LoadFile(const QString& path, bool quiet) {
    m_doc.Clear();
    m_loadedDigest.clear();
    m_path = path;
    m_error.clear();
    m_bom = false;
    QFile file;
    if (!platform::OpenRegularFile(file, path, &m_error)) {
        if (!quiet) ReportProblem(QStringLiteral("XML file missing or unreadable: ") + m_error);
        return false;
    }
    // Refused before parsing: the parser's time grows with the square of the depth.
    if (file.size() > kMaxFileBytes) {
        m_error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileBytes);
        if (!quiet) ReportProblem(QStringLiteral("XML file refused: ") + m_error);
        return false;
    }
    const QByteArray utf8 = ToUtf8(platform::ReadAtMost(file, kMaxFileBytes + 1), &m_bom);
    if (utf8.size() > kMaxFileBytes || platform::XmlNestingDepth(utf8, kMaxDepth) > kMaxDepth) {
        m_error = utf8.size() > kMaxFileBytes
                      ? QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileBytes)
                      : QStringLiteral("%1 nests elements deeper than %2 levels").arg(path).arg(kMaxDepth);
        if (!quiet) ReportProblem(QStringLiteral("XML file refused: ") + m_error);
        return false;
    }
    // A file in the 8-bit code page is read byte by byte: read as UTF-8, a
    // lead byte would take the closing quote of its value for a trail byte.
    m_doc.Parse(utf8.constData(), nullptr,
                platform::IsValidUtf8(utf8) ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    if (m_doc.Error() || m_doc.RootElement() == nullptr) {
        m_error = QStringLiteral("%1: %2 (line %3, column %4)")
                      .arg(path, QString::fromUtf8(m_doc.ErrorDesc() ? m_doc.ErrorDesc() : "no root element"))
                      .arg(m_doc.ErrorRow())
                      .arg(m_doc.ErrorCol());
        if (!quiet) ReportProblem(QStringLiteral("XML file does not parse: ") + m_error);
        m_doc.Clear();
        return false;
    }
    m_loadedDigest = Digest(Print());
    return true;
}

std::string XmlFile::Print() const {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    m_doc.Accept(&printer);
    return printer.Str();
}

bool XmlFile::Save(const QString& path) {
    const QString target = path.isEmpty() ? m_path : path;
    if (target.isEmpty()) {
        m_error = QStringLiteral("no file to save to");
        ReportProblem(QStringLiteral("XML file not saved: ") + m_error);
        return false;
    }
    std::string text = Print();
    // Unchanged since it was read: the file stays in the form it has.
    const QByteArray digest = Digest(text);
    if (target == m_path && !m_loadedDigest.isEmpty() && digest == m_loadedDigest && QFile::exists(target)) {
        m_error.clear();
        return true;
    }
    // Never past what Load accepts: an indented form too large is written
    // without indentation, and one still too large is refused.
    const qint64 bom = m_bom ? 3 : 0;
    if (static_cast<qint64>(text.size()) + bom > kMaxFileBytes) {
        TiXmlPrinter compact;
        compact.SetStreamPrinting();
        m_doc.Accept(&compact);
        text = compact.Str();
    }
    if (static_cast<qint64>(text.size()) + bom > kMaxFileBytes) {
        m_error = QStringLiteral("%1 would be larger than the %2 bytes a settings file may have; the old file is kept")
                      .arg(target)
                      .arg(kMaxFileBytes);
        ReportProblem(QStringLiteral("XML file not saved: ") + m_error);
        return false;
    }
    if (m_bom) text.insert(0, "\xEF\xBB\xBF");
    QString error;
    if (!platform::SaveWholeFile(target, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                                 &error)) {
        m_error = error;
        ReportProblem(QStringLiteral("XML file not saved: ") + m_error);
        return false;
    }
    m_path = target;
    m_loadedDigest = digest;
    g_kept.Drop(target);
    return true;
}

namespace xml {

const TiXmlDocument* LoadedOr(const TiXmlDocument* loaded, XmlFile& file, const QString& path) {
    if (loaded != nullptr) return loaded;
    return file.Load(path) ? &file.Doc() : nullptr;
}

TiXmlElement* Child(TiXmlElement* parent, const char* name) {
    if (parent == nullptr || name == nullptr || *name == '\0') return nullptr;
    return parent->FirstChildElement(name);
}

const TiXmlElement* Child(const TiXmlElement* parent, const char* name) {
    if (parent == nullptr || name == nullptr || *name == '\0') return nullptr;
    return parent->FirstChildElement(name);
}

TiXmlElement* EnsureChild(TiXmlElement* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    TiXmlElement* child = Child(parent, name);
    if (child != nullptr) return child;
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

std::string NumberedName(const char* prefix, int number) { return prefix + std::to_string(number); }

TiXmlElement* NumberedChild(TiXmlElement* parent, const char* prefix, int number) {
    return Child(parent, NumberedName(prefix, number).c_str());
}

const TiXmlElement* NumberedChild(const TiXmlElement* parent, const char* prefix, int number) {
    return Child(parent, NumberedName(prefix, number).c_str());
}

bool ParseInt(const char* text, int* out) {
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) return false;
    *out = value;
    return true;
}

bool ParseDouble(const char* text, double* out) {
    if (text == nullptr) return false;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) return false;
    *out = value;
    return true;
}

std::string FormatDouble(double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, ptr);
}

bool GetInt(const TiXmlElement* e, const char* name, int* out) {
    if (e == nullptr) return false;
    return ParseInt(e->Attribute(name), out);
}

bool GetDouble(const TiXmlElement* e, const char* name, double* out) {
    if (e == nullptr) return false;
    return ParseDouble(e->Attribute(name), out);
}

bool GetFirstAttributeInt(const TiXmlElement* e, int* out) {
    if (e == nullptr || e->FirstAttribute() == nullptr) return false;
    return ParseInt(e->FirstAttribute()->Value(), out);
}

namespace {

// The number of "prefix<digits>", or -1.
int NameNumber(const char* name, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (name == nullptr || std::strncmp(name, prefix, n) != 0 || name[n] == 0) return -1;
    int value = 0;
    for (const char* p = name + n; *p != 0; ++p) {
        if (*p < '0' || *p > '9' || value > kMaxListCount) return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}

}  // namespace

int HighestNumberedChild(const TiXmlElement* e, const char* prefix) {
    int highest = -1;
    for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c != nullptr; c = c->NextSiblingElement())
        highest = std::max(highest, NameNumber(c->Value(), prefix));
    return highest;
}

int HighestNumberedAttribute(const TiXmlElement* e, const char* prefix) {
    int highest = -1;
    for (const TiXmlAttribute* a = e ? e->FirstAttribute() : nullptr; a != nullptr; a = a->Next())
        highest = std::max(highest, NameNumber(a->Name(), prefix));
    return highest;
}

int BoundedCount(int count, int highestPresent) {
    return std::clamp(count, 0, std::clamp(highestPresent, 0, kMaxListCount));
}

QStringList MissingAttributes(const TiXmlElement* e, std::initializer_list<const char*> names) {
    QStringList missing;
    for (const char* name : names)
        if (e == nullptr || e->Attribute(name) == nullptr) missing << QString::fromLatin1(name);
    return missing;
}

void LogMissingAttributes(const QString& where, const TiXmlElement* e, std::initializer_list<const char*> names,
                          const QString& consequence) {
    const QStringList missing = MissingAttributes(e, names);
    if (missing.isEmpty()) return;
    WriteErrorLog(QStringLiteral("%1 lacks %2; %3").arg(where, missing.join(QStringLiteral(", ")), consequence));
}

QString DecodeText(const char* bytes) {
    if (bytes == nullptr || *bytes == '\0') return {};
    const QByteArray raw(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(raw);
    if (!decoder.hasError()) return text;
    return platform::FromCodePage(raw.toStdString());
}

std::string EncodeText(const QString& text) { return text.toUtf8().toStdString(); }

bool GetText(const TiXmlElement* e, const char* name, QString* out) {
    if (e == nullptr) return false;
    const char* value = e->Attribute(name);
    if (value == nullptr) return false;
    *out = DecodeText(value);
    return true;
}

QString Text(const TiXmlElement* e, const char* name) {
    QString value;
    GetText(e, name, &value);
    return value;
}

bool GetColor(const TiXmlElement* e, const char* name, uint32_t* out) {
    if (e == nullptr) return false;
    const char* text = e->Attribute(name);
    if (text == nullptr) return false;
    const QList<QByteArray> parts = QByteArray(text).split(',');
    if (parts.size() != 3) return false;
    uint32_t color = 0;
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        if (!ParseInt(parts[i].constData(), &v) || v < 0 || v > 255) return false;
        color |= static_cast<uint32_t>(v) << (8 * i);
    }
    *out = color;
    return true;
}

void SetColor(TiXmlElement* e, const char* name, uint32_t color) {
    if (e == nullptr) return;
    e->SetAttribute(name, std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
                              std::to_string((color >> 16) & 0xFF));
}

void SetInt(TiXmlElement* e, const char* name, int value) {
    if (e == nullptr) return;
    char buffer[16];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    e->SetAttribute(name, std::string(buffer, ec == std::errc() ? ptr : buffer));
}

void SetDouble(TiXmlElement* e, const char* name, double value) {
    if (e == nullptr) return;
    e->SetAttribute(name, FormatDouble(value));
}

void SetText(TiXmlElement* e, const char* name, const QString& value) {
    if (e == nullptr) return;
    e->SetAttribute(name, EncodeText(value));
}

}  // namespace xml
