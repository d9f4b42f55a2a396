#pragma once

// A small INI reader for the handed-over case file and the report language
// files: sections and keys compare without regard to case, and are listed in
// file order. The file is read once and indexed once, when the reader is
// made; it is never created or written.

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace pourvin {

class IniReader {
public:
    // An empty path throws; a missing file (or one that is no regular file)
    // reads as empty.
    explicit IniReader(const QString& path);

    // The default when the path, section or key is empty or the key is
    // missing; else the value's leading integer (0 when it has none).
    int ReadInt(const QString& section, const QString& key, int defaultValue) const;
    // "" for an empty path, the default for an empty section or key or a
    // missing key; "++" in the value becomes a line break (CR LF).
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Sections and their keys in file order, each list cut where its names no
    // longer fit in `room` characters (a name and its terminator each).
    QStringList Sections(int room) const;
    QStringList Keys(const QString& section, int room) const;
    // The raw value of a key (no line-break rule), cut to `room` - 1 characters.
    QString RawValue(const QString& section, const QString& key, int room) const;

    const QString& Path() const { return m_path; }

private:
    struct Entry {
        QString key, value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> index;  // case-folded key -> its entry
    };
    const Section* Find(const QString& section) const;
    const Entry* Find(const QString& section, const QString& key) const;

    QString m_path;
    std::vector<Section> m_sections;
    QHash<QString, size_t> m_sectionIndex;  // case-folded name -> its section
};

}  // namespace pourvin
