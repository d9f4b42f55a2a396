#pragma once

// A spreadsheet package (a zip of XML parts) held in memory: parts are read
// once, replaced or added by name, and written back as a whole through a
// temporary file and a rename, so a failed save never leaves half a file.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class XlsxPackage {
public:
    // The bounds of a package that is read: a report template has a dozen
    // small parts, so anything past these is refused before it is unpacked.
    static constexpr int kMaxParts = 256;
    static constexpr qint64 kMaxPartBytes = 16 << 20;
    static constexpr qint64 kMaxTotalBytes = 64 << 20;

    // false, with the reason in `why`, when the file is no regular file, no
    // readable zip or past the bounds above.
    bool Open(const QString& path, QString* why = nullptr);
    bool Has(const std::string& name) const;
    QByteArray Part(const std::string& name) const;
    void SetPart(const std::string& name, const QByteArray& data);
    // Writes every part, in the order they were read and then added.
    bool Save(const QString& path) const;
    // Why the last save failed (file, reason), when the file could not be written.
    const QString& LastError() const { return m_lastError; }

private:
    struct Entry {
        std::string name;
        QByteArray data;
    };
    std::vector<Entry> m_entries;
    mutable QString m_lastError;
};
