#pragma once

// Read and write access to an INI-syntax file (sections and keys, compared
// without regard to case; the first match wins). Reading never creates the
// file; the first write does. A write changes only the bytes of the entry it
// writes. A value with line breaks is stored on one line with every CR LF
// replaced by "++"; a section or key with a line break is refused.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class IniProfileFile {
public:
    // An empty path throws the integer 1. With truncate set, the file is made
    // empty (created when missing; its folder is not).
    IniProfileFile(const QString& path, bool truncate = false);
    // For the files that exist once looked at: creates an empty file when
    // there is none (its folder is not created).
    static void CreateIfMissing(const QString& path);
    virtual ~IniProfileFile();

    // Why this thread's last failed write failed (file, reason, old file kept).
    static QString LastWriteError();

    // Plain reads give a value as it stands in the file ("++" stays "++"): for
    // files whose texts never went through WriteString, such as language files.
    void SetPlainRead(bool plain) { m_bPlainRead = plain; }

    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    int WriteString(const QString& section, const QString& key, const QString& value);
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    int WriteInt(const QString& section, const QString& key, int value);

    // Every section name in file order, repeats included; empty when the file
    // can't be read.
    QStringList GetSectionNames() const;
    // The (key, text) lines of the first matching section in file order, repeats
    // included, read in one pass; each text as GetString gives it for that line.
    QList<QPair<QString, QString>> GetSectionEntries(const QString& section) const;

private:
    QString m_strPath;
    bool m_bPlainRead = false;
};

// The same reads as IniProfileFile's, from the file read once and indexed
// once: for readers that ask many keys of one file (a glossary, a language
// file), where a read of the file per key would take time growing with the
// square of its size. Later changes of the file are not seen.
class IniProfileSnapshot {
public:
    explicit IniProfileSnapshot(const QString& path, bool plainRead = false);

    // false when the file could not be read (every lookup then gives its default).
    bool IsRead() const { return m_bRead; }
    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    QStringList GetSectionNames() const;
    QList<QPair<QString, QString>> GetSectionEntries(const QString& section) const;

private:
    struct Section {
        QList<QPair<QString, QString>> entries;  // key, value as written (unquoted)
        QHash<QString, qsizetype> first;         // case-folded key -> its first entry
    };
    const QString* Find(const QString& section, const QString& key) const;

    bool m_bRead = false;
    bool m_bPlainRead = false;
    QStringList m_names;
    QList<Section> m_sections;             // in file order
    QHash<QString, qsizetype> m_firstSection;  // case-folded name -> its first section
};
