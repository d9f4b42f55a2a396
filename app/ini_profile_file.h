#pragma once

// Read and write access to an INI-syntax file (sections and keys, compared
// without regard to case; the first match wins). The file is created empty
// when missing. A value with line breaks is stored on one line with every
// CR LF replaced by "++".

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class IniProfileFile {
public:
    // An empty path throws the integer 1. With truncate set, an existing file
    // is emptied. A missing file is created (its folder is not).
    IniProfileFile(const QString& path, bool truncate = false);
    virtual ~IniProfileFile();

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
