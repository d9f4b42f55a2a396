#pragma once

// Read and write access to an INI-syntax file (sections and keys, compared
// without regard to case; the first match wins). The file is created empty
// when missing. A value with line breaks is stored on one line with every
// CR LF replaced by "++".

#include <QString>

class IniProfileFile {
public:
    // An empty path throws the integer 1. With truncate set, an existing file
    // is emptied. A missing file is created (its folder is not).
    IniProfileFile(const QString& path, bool truncate = false);
    virtual ~IniProfileFile();

    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
    int WriteString(const QString& section, const QString& key, const QString& value);
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    int WriteInt(const QString& section, const QString& key, int value);

private:
    QString m_strPath;
};
