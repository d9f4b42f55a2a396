#include "Pourvin/src/ini_reader.h"

#include <QFile>
#include <QFileInfo>

#include "platform/fs/regular_file.h"
#include "platform/text/code_page.h"

namespace pourvin {

namespace {

// Handed-over files are small; anything larger is not one of ours.
constexpr qint64 kMaxIniBytes = 4 << 20;

QStringList CutToRoom(const QStringList& names, int room) {
    QStringList out;
    int used = 1;  // the list's final terminator
    for (const QString& n : names) {
        used += static_cast<int>(n.size()) + 1;
        if (used > room) break;
        out << n;
    }
    return out;
}

}  // namespace

IniReader::IniReader(const QString& path) : m_path(path) {
    if (path.isEmpty()) throw std::invalid_argument("IniReader: empty path");
    // Only read: a missing file stays missing, and a FIFO or a folder reads as none.
    QFile file;
    if (!QFileInfo(path).isFile() || !platform::OpenRegularFile(file, path)) return;
    const QString text = platform::DecodeTextFile(platform::ReadAtMost(file, kMaxIniBytes));
    Section* current = nullptr;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            const QString folded = name.toCaseFolded();
            const auto at = m_sectionIndex.constFind(folded);
            if (at != m_sectionIndex.constEnd()) {
                current = &m_sections[*at];
            } else {
                m_sectionIndex.insert(folded, m_sections.size());
                m_sections.push_back({name, {}, {}});
                current = &m_sections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (current == nullptr || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        const QString folded = key.toCaseFolded();
        if (current->index.contains(folded)) continue;  // the first of a repeated key counts
        current->index.insert(folded, current->entries.size());
        current->entries.push_back({key, value});
    }
}

const IniReader::Section* IniReader::Find(const QString& section) const {
    const auto at = m_sectionIndex.constFind(section.toCaseFolded());
    return at == m_sectionIndex.constEnd() ? nullptr : &m_sections[*at];
}

const IniReader::Entry* IniReader::Find(const QString& section, const QString& key) const {
    const Section* s = Find(section);
    if (s == nullptr) return nullptr;
    const auto at = s->index.constFind(key.toCaseFolded());
    return at == s->index.constEnd() ? nullptr : &s->entries[*at];
}

int IniReader::ReadInt(const QString& section, const QString& key, int defaultValue) const {
    if (m_path.isEmpty() || section.isEmpty() || key.isEmpty()) return defaultValue;
    const Entry* e = Find(section, key);
    if (e == nullptr) return defaultValue;
    // The leading integer, as the profile functions read it; held at the int range.
    const QString& v = e->value;
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && v[i].isDigit() && v[i].unicode() < 128; ++i) {
        n = n * 10 + (v[i].unicode() - '0');
        if (n > 2147483648LL) n = 2147483648LL;
    }
    if (negative) n = -n;
    if (n > 2147483647LL) n = 2147483647LL;
    return static_cast<int>(n);
}

QString IniReader::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    if (m_path.isEmpty()) return QString();
    if (section.isEmpty() || key.isEmpty()) return defaultValue;
    const Entry* e = Find(section, key);
    if (e == nullptr) return defaultValue;
    QString v = e->value;
    return v.replace(QStringLiteral("++"), QStringLiteral("\r\n"));
}

QStringList IniReader::Sections(int room) const {
    QStringList names;
    for (const Section& s : m_sections) names << s.name;
    return CutToRoom(names, room);
}

QStringList IniReader::Keys(const QString& section, int room) const {
    QStringList names;
    if (const Section* s = Find(section))
        for (const Entry& e : s->entries) names << e.key;
    return CutToRoom(names, room);
}

QString IniReader::RawValue(const QString& section, const QString& key, int room) const {
    const Entry* e = Find(section, key);
    return e == nullptr ? QString() : e->value.left(room - 1);
}

}  // namespace pourvin
