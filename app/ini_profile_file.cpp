#include "app/ini_profile_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <mutex>
#include <utility>
#include <optional>

#include "platform/fs/safe_save.h"
#include "platform/text/code_page.h"

namespace {

// Profile reads and writes of all files are serialised, so two threads that
// update one file never lose each other's change.
std::recursive_mutex& ProfileMutex() {
    static std::recursive_mutex m;
    return m;
}

using Encoding = platform::TextFileEncoding;

QString& LastWriteError() {
    thread_local QString error;
    return error;
}

// The file as lines: each line's own bytes and terminator are kept, so a write
// changes only the bytes of the entry it writes (undecodable bytes elsewhere
// stay as they were).
struct ProfileText {
    Encoding encoding = Encoding::Utf8;
    QByteArray bom;
    QStringList lines;      // decoded, for matching
    QList<QByteArray> raw;  // each line's bytes without its terminator
    QList<QByteArray> ends; // each line's terminator bytes (empty for a last line without one)
    QByteArray lineEnd = QByteArray("\r\n");
};

bool Wide(Encoding e) { return e == Encoding::Utf16LeBom || e == Encoding::Utf16BeBom; }

QByteArray SwapPairs(QByteArray bytes) {
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

QString DecodeLine(Encoding e, const QByteArray& bytes) {
    switch (e) {
        case Encoding::Utf16LeBom:
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        case Encoding::Utf16BeBom: {
            const QByteArray le = SwapPairs(bytes);
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(le.constData()), le.size() / 2);
        }
        case Encoding::CodePage:
            return platform::FromCodePage(bytes.constData(), static_cast<size_t>(bytes.size()));
        case Encoding::Utf8:
        case Encoding::Utf8Bom:
            break;
    }
    return QString::fromUtf8(bytes);
}

QByteArray EncodeLine(Encoding e, const QString& text) {
    switch (e) {
        case Encoding::Utf16LeBom:
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        case Encoding::Utf16BeBom:
            return SwapPairs(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        case Encoding::CodePage: {
            const std::string narrow = platform::ToCodePage(text);
            return QByteArray(narrow.data(), static_cast<qsizetype>(narrow.size()));
        }
        case Encoding::Utf8:
        case Encoding::Utf8Bom:
            break;
    }
    return text.toUtf8();
}

// Splits at CR LF, CR or LF (units of two bytes in UTF-16).
ProfileText SplitProfile(const QByteArray& bytes) {
    ProfileText text;
    platform::DecodeTextFile(bytes, &text.encoding);
    qsizetype pos = 0;
    if (text.encoding == Encoding::Utf8Bom) text.bom = bytes.left(3);
    if (Wide(text.encoding)) text.bom = bytes.left(2);
    pos = text.bom.size();
    const int unit = Wide(text.encoding) ? 2 : 1;
    auto at = [&](qsizetype i) -> int {
        if (unit == 1) return static_cast<unsigned char>(bytes[i]);
        const int lo = text.encoding == Encoding::Utf16BeBom ? 1 : 0;
        return static_cast<unsigned char>(bytes[i + lo]) | (static_cast<unsigned char>(bytes[i + 1 - lo]) << 8);
    };
    bool sawCrLf = false, sawLf = false;
    qsizetype lineStart = pos;
    const qsizetype last = bytes.size() - (unit - 1);  // a stray odd byte stays in the last line
    qsizetype i = pos;
    while (i < last) {
        const int c = at(i);
        if (c != '\r' && c != '\n') {
            i += unit;
            continue;
        }
        qsizetype endLen = unit;
        if (c == '\r' && i + unit < last && at(i + unit) == '\n') {
            endLen = 2 * unit;
            sawCrLf = true;
        } else if (c == '\n') {
            sawLf = true;
        }
        text.raw << bytes.mid(lineStart, i - lineStart);
        text.ends << bytes.mid(i, endLen);
        i += endLen;
        lineStart = i;
    }
    if (lineStart < bytes.size()) {
        text.raw << bytes.mid(lineStart);
        text.ends << QByteArray();
    }
    if (!sawCrLf && sawLf) text.lineEnd = QByteArray("\n");
    if (Wide(text.encoding)) text.lineEnd = EncodeLine(text.encoding, QString::fromLatin1(text.lineEnd));
    for (const QByteArray& line : text.raw) text.lines << DecodeLine(text.encoding, line);
    return text;
}

// nullopt when the file can't be read.
std::optional<ProfileText> ReadProfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return SplitProfile(bytes);
}

void SetLine(ProfileText* text, int index, const QString& line) {
    text->lines[index] = line;
    text->raw[index] = EncodeLine(text->encoding, line);
}

void InsertLine(ProfileText* text, int index, const QString& line) {
    // A last line without a terminator gets one before anything follows it.
    if (index == text->lines.size() && index > 0 && text->ends[index - 1].isEmpty()) text->ends[index - 1] = text->lineEnd;
    text->lines.insert(index, line);
    text->raw.insert(index, EncodeLine(text->encoding, line));
    text->ends.insert(index, text->lineEnd);
}

bool WriteProfile(const QString& path, const ProfileText& text) {
    QByteArray bytes = text.bom;
    for (qsizetype i = 0; i < text.raw.size(); ++i) bytes += text.raw[i] + text.ends[i];
    // Temporary file and rename: a crash or a full disk never leaves half a file.
    QString error;
    const bool ok = platform::SaveWholeFile(path, bytes, &error);
    LastWriteError() = ok ? QString() : error;
    return ok;
}

// "[name]" → name (trimmed); nullopt for other lines.
std::optional<QString> SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool SplitKeyValue(const QString& line, QString* key, QString* value) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

QString Unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first) return value.mid(1, value.size() - 2);
    }
    return value;
}

// Index of the first line of the first matching section, or -1.
int FindSection(const ProfileText& text, const QString& section) {
    for (int i = 0; i < text.lines.size(); ++i) {
        const auto name = SectionName(text.lines[i]);
        if (name && name->compare(section, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Index of the key's line in the section that starts at sectionLine, or -1.
int FindKey(const ProfileText& text, int sectionLine, const QString& key) {
    for (int i = sectionLine + 1; i < text.lines.size(); ++i) {
        if (SectionName(text.lines[i])) break;
        QString k, v;
        if (SplitKeyValue(text.lines[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

std::optional<QString> Lookup(const QString& path, const QString& section, const QString& key) {
    std::lock_guard<std::recursive_mutex> lock(ProfileMutex());
    const auto text = ReadProfile(path);
    if (!text) return std::nullopt;
    const int s = FindSection(*text, section);
    if (s < 0) return std::nullopt;
    const int k = FindKey(*text, s, key);
    if (k < 0) return std::nullopt;
    QString name, value;
    SplitKeyValue(text->lines[k], &name, &value);
    return Unquote(value);
}

bool Store(const QString& path, const QString& section, const QString& key, const QString& value) {
    std::lock_guard<std::recursive_mutex> lock(ProfileMutex());
    ProfileText text;
    if (QFileInfo::exists(path)) {
        auto read = ReadProfile(path);
        if (!read) {
            LastWriteError() = QStringLiteral("cannot read %1; it is left as it was").arg(path);
            return false;
        }
        text = *read;
    }
    const QString line = key + '=' + value;
    const int s = FindSection(text, section);
    if (s < 0) {
        InsertLine(&text, int(text.lines.size()), '[' + section + ']');
        InsertLine(&text, int(text.lines.size()), line);
    } else {
        const int k = FindKey(text, s, key);
        if (k >= 0) {
            SetLine(&text, k, line);
        } else {
            // After the section's last non-blank line.
            int insertAt = s + 1;
            for (int i = s + 1; i < text.lines.size() && !SectionName(text.lines[i]); ++i) {
                if (!text.lines[i].trimmed().isEmpty()) insertAt = i + 1;
            }
            InsertLine(&text, insertAt, line);
        }
    }
    return WriteProfile(path, text);
}

}  // namespace

IniProfileFile::IniProfileFile(const QString& path, bool truncate) : m_strPath(path) {
    if (path.isEmpty()) throw 1;
    if (!truncate) return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) file.resize(0);  // a missing folder fails quietly
}

void IniProfileFile::CreateIfMissing(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) file.close();  // a missing folder fails quietly
}

IniProfileFile::~IniProfileFile() = default;

QString IniProfileFile::LastWriteError() { return ::LastWriteError(); }

QString IniProfileFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const {
    if (m_strPath.isEmpty()) return QString();
    if (section.isEmpty() || key.isEmpty()) return defaultValue;
    QString value = Lookup(m_strPath, section, key).value_or(defaultValue);
    if (!m_bPlainRead) value.replace(QStringLiteral("++"), QStringLiteral("\r\n"));
    return value;
}

int IniProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (m_strPath.isEmpty() || section.isEmpty() || key.isEmpty()) return 0;
    // A line break in a name would split the entry into lines of their own.
    for (const QString* name : {&section, &key})
        if (name->contains('\r') || name->contains('\n')) return 0;
    QString stored = value;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("++"));
    // A bare line break would split the entry; store it the same way.
    stored.replace('\n', QStringLiteral("++"));
    stored.remove('\r');
    return Store(m_strPath, section, key, stored) ? 1 : 0;
}

namespace {

// Leading sign and digits, as the profile functions read them; anything else gives 0.
int ProfileInt(const QString& value) {
    const QString t = value.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    int64_t n = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        n = n * 10 + (t[i].unicode() - '0');
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;
        ++i;
    }
    return static_cast<int>(static_cast<uint32_t>(negative ? -n : n));
}

}  // namespace

int IniProfileFile::GetInt(const QString& section, const QString& key, int defaultValue) const {
    if (m_strPath.isEmpty() || section.isEmpty() || key.isEmpty()) return defaultValue;
    const auto value = Lookup(m_strPath, section, key);
    if (!value || value->isEmpty()) return defaultValue;
    return ProfileInt(*value);
}

QStringList IniProfileFile::GetSectionNames() const {
    QStringList names;
    std::lock_guard<std::recursive_mutex> lock(ProfileMutex());
    const auto text = ReadProfile(m_strPath);
    if (!text) return names;
    for (const QString& line : text->lines) {
        const auto name = SectionName(line);
        if (name && !name->isEmpty()) names << *name;
    }
    return names;
}

QList<QPair<QString, QString>> IniProfileFile::GetSectionEntries(const QString& section) const {
    QList<QPair<QString, QString>> entries;
    if (section.isEmpty()) return entries;
    std::lock_guard<std::recursive_mutex> lock(ProfileMutex());
    const auto text = ReadProfile(m_strPath);
    if (!text) return entries;
    const int s = FindSection(*text, section);
    if (s < 0) return entries;
    for (int i = s + 1; i < text->lines.size() && !SectionName(text->lines[i]); ++i) {
        QString key, value;
        if (!SplitKeyValue(text->lines[i], &key, &value) || key.isEmpty()) continue;
        value = Unquote(value);
        if (!m_bPlainRead) value.replace(QStringLiteral("++"), QStringLiteral("\r\n"));
        entries.append({key, value});
    }
    return entries;
}

int IniProfileFile::WriteInt(const QString& section, const QString& key, int value) {
    if (m_strPath.isEmpty() || section.isEmpty() || key.isEmpty()) return 0;
    return WriteString(section, key, QString::number(value));
}

IniProfileSnapshot::IniProfileSnapshot(const QString& path, bool plainRead) : m_bPlainRead(plainRead) {
    if (path.isEmpty()) return;
    std::optional<ProfileText> text;
    {
        std::lock_guard<std::recursive_mutex> lock(ProfileMutex());
        text = ReadProfile(path);
    }
    if (!text) return;
    m_bRead = true;
    Section* current = nullptr;  // null before the first section and in a repeated one
    for (const QString& line : text->lines) {
        if (const auto name = SectionName(line)) {
            if (!name->isEmpty()) m_names << *name;
            // Lookups find the first section of a name only, as the file's reader does.
            const QString folded = name->toCaseFolded();
            if (m_firstSection.contains(folded)) {
                current = nullptr;
                continue;
            }
            m_firstSection.insert(folded, m_sections.size());
            m_sections.append(Section());
            current = &m_sections.last();
            continue;
        }
        QString key, value;
        if (current == nullptr || !SplitKeyValue(line, &key, &value)) continue;
        const QString folded = key.toCaseFolded();
        if (!current->first.contains(folded)) current->first.insert(folded, current->entries.size());
        current->entries.append({key, Unquote(value)});
    }
}

const QString* IniProfileSnapshot::Find(const QString& section, const QString& key) const {
    const auto s = m_firstSection.constFind(section.toCaseFolded());
    if (s == m_firstSection.constEnd()) return nullptr;
    const Section& found = m_sections[*s];
    const auto k = found.first.constFind(key.toCaseFolded());
    return k == found.first.constEnd() ? nullptr : &found.entries[*k].second;
}

QString IniProfileSnapshot::GetString(const QString& section, const QString& key, const QString& defaultValue) const {
    if (section.isEmpty() || key.isEmpty()) return defaultValue;
    const QString* found = Find(section, key);
    QString value = found ? *found : defaultValue;
    if (!m_bPlainRead) value.replace(QStringLiteral("++"), QStringLiteral("\r\n"));
    return value;
}

int IniProfileSnapshot::GetInt(const QString& section, const QString& key, int defaultValue) const {
    if (section.isEmpty() || key.isEmpty()) return defaultValue;
    const QString* found = Find(section, key);
    if (found == nullptr || found->isEmpty()) return defaultValue;
    return ProfileInt(*found);
}

QStringList IniProfileSnapshot::GetSectionNames() const { return m_names; }

QList<QPair<QString, QString>> IniProfileSnapshot::GetSectionEntries(const QString& section) const {
    QList<QPair<QString, QString>> entries;
    if (section.isEmpty()) return entries;
    const auto s = m_firstSection.constFind(section.toCaseFolded());
    if (s == m_firstSection.constEnd()) return entries;
    for (const auto& [key, value] : m_sections[*s].entries) {
        if (key.isEmpty()) continue;
        QString v = value;
        if (!m_bPlainRead) v.replace(QStringLiteral("++"), QStringLiteral("\r\n"));
        entries.append({key, v});
    }
    return entries;
}
