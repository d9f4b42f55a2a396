#pragma once

// The byte codec of the result cache files and the report data file:
// little-endian numbers, counted UTF-16LE texts, and bounded reading (a count
// is never trusted beyond the bytes that are left).

#include <QByteArray>
#include <QString>
#include <cstdint>

class ResultOutStream {
public:
    ResultOutStream& Int(int32_t v);
    ResultOutStream& UInt(uint32_t v);
    ResultOutStream& Float(float v);
    ResultOutStream& Double(double v);
    // Byte count (twice the UTF-16 units), then the units, no terminator.
    ResultOutStream& Text(const QString& text);
    ResultOutStream& Bytes(const QByteArray& bytes);

    const QByteArray& Data() const { return m_data; }

private:
    QByteArray m_data;
};

class ResultInStream {
public:
    explicit ResultInStream(const QByteArray& data) : m_data(data) {}

    // Each returns false (value untouched, stream failed) when the bytes run out.
    bool Int(int32_t& v);
    bool UInt(uint32_t& v);
    bool Float(float& v);
    bool Double(double& v);
    // Counted text: n / 2 units.
    bool Text(QString& text);
    // The reports' own reader form: the text up to its first NUL unit.
    bool TextToNul(QString& text);
    bool Bytes(char* out, int count);

    bool Ok() const { return m_ok; }
    int Left() const { return static_cast<int>(m_data.size()) - m_pos; }
    int Position() const { return m_pos; }

private:
    bool Take(int count, const char** at);

    const QByteArray m_data;  // shared, so a temporary can be read
    int m_pos = 0;
    bool m_ok = true;
};

// Little-endian numbers at a byte offset of a fixed block.
void PutInt32(char* block, int offset, int32_t v);
void PutDouble(char* block, int offset, double v);
int32_t GetInt32(const char* block, int offset);
double GetDouble(const char* block, int offset);
float GetFloat(const char* block, int offset);

// The file "name" in a folder, matched without regard to case (an existing
// file of another spelling is the same file); the name itself when none.
QString FindFileNoCase(const QString& folder, const QString& name);
// "<case folder>res/<name>" by that rule.
QString ResultFilePath(const QString& caseFolder, const QString& name);

// Writes the whole file or nothing (temporary file, then rename). False on failure.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Reads at most maxBytes of a regular file; false, with the reason in `why`,
// when it cannot be opened or is none (a FIFO would never end the read).
bool ReadWholeFile(const QString& path, QByteArray* bytes, qint64 maxBytes = 64 * 1024 * 1024, QString* why = nullptr);
