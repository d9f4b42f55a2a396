#include "results/result_stream.h"

#include <QDir>
#include <QFile>

#include "platform/fs/regular_file.h"

#include <algorithm>
#include <cstring>

#include "app/error_log.h"
#include "platform/fs/safe_save.h"

namespace {

template <typename T>
void AppendLe(QByteArray& data, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(bytes, bytes + sizeof(T));
    data.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

template <typename T>
T ReadLe(const char* at) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, at, sizeof(T));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(bytes, bytes + sizeof(T));
    T v;
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}

template <typename T>
void WriteLe(char* at, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(at, bytes, sizeof(T));
}

}  // namespace

ResultOutStream& ResultOutStream::Int(int32_t v) {
    AppendLe(m_data, v);
    return *this;
}
ResultOutStream& ResultOutStream::UInt(uint32_t v) {
    AppendLe(m_data, v);
    return *this;
}
ResultOutStream& ResultOutStream::Float(float v) {
    AppendLe(m_data, v);
    return *this;
}
ResultOutStream& ResultOutStream::Double(double v) {
    AppendLe(m_data, v);
    return *this;
}
ResultOutStream& ResultOutStream::Text(const QString& text) {
    UInt(static_cast<uint32_t>(text.size()) * 2u);
    for (QChar c : text) AppendLe(m_data, static_cast<uint16_t>(c.unicode()));
    return *this;
}
ResultOutStream& ResultOutStream::Bytes(const QByteArray& bytes) {
    m_data.append(bytes);
    return *this;
}

bool ResultInStream::Take(int count, const char** at) {
    if (!m_ok || count < 0 || count > Left()) {
        m_ok = false;
        return false;
    }
    *at = m_data.constData() + m_pos;
    m_pos += count;
    return true;
}

bool ResultInStream::Int(int32_t& v) {
    const char* at = nullptr;
    if (!Take(4, &at)) return false;
    v = ReadLe<int32_t>(at);
    return true;
}
bool ResultInStream::UInt(uint32_t& v) {
    const char* at = nullptr;
    if (!Take(4, &at)) return false;
    v = ReadLe<uint32_t>(at);
    return true;
}
bool ResultInStream::Float(float& v) {
    const char* at = nullptr;
    if (!Take(4, &at)) return false;
    v = ReadLe<float>(at);
    return true;
}
bool ResultInStream::Double(double& v) {
    const char* at = nullptr;
    if (!Take(8, &at)) return false;
    v = ReadLe<double>(at);
    return true;
}
bool ResultInStream::Text(QString& text) {
    uint32_t n = 0;
    if (!UInt(n)) return false;
    // A count beyond the bytes left is damage, not a reason to allocate.
    if (n > static_cast<uint32_t>(Left())) {
        m_ok = false;
        return false;
    }
    const char* at = nullptr;
    Take(static_cast<int>(n), &at);
    QString t;
    t.resize(static_cast<qsizetype>(n / 2));
    for (uint32_t i = 0; i < n / 2; ++i) t[static_cast<qsizetype>(i)] = QChar(ReadLe<uint16_t>(at + 2 * i));
    text = t;
    return true;
}
bool ResultInStream::TextToNul(QString& text) {
    QString t;
    if (!Text(t)) return false;
    const qsizetype nul = t.indexOf(QChar(0));
    text = nul < 0 ? t : t.left(nul);
    return true;
}
bool ResultInStream::Bytes(char* out, int count) {
    const char* at = nullptr;
    if (!Take(count, &at)) return false;
    std::memcpy(out, at, static_cast<size_t>(count));
    return true;
}

void PutInt32(char* block, int offset, int32_t v) { WriteLe(block + offset, v); }
void PutDouble(char* block, int offset, double v) { WriteLe(block + offset, v); }
int32_t GetInt32(const char* block, int offset) { return ReadLe<int32_t>(block + offset); }
double GetDouble(const char* block, int offset) { return ReadLe<double>(block + offset); }
float GetFloat(const char* block, int offset) { return ReadLe<float>(block + offset); }

QString FindFileNoCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name))) {
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& e : entries) {
            if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
        }
    }
    return dir.filePath(name);
}

QString ResultFilePath(const QString& caseFolder, const QString& name) {
    return FindFileNoCase(caseFolder + QStringLiteral("res"), name);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QString why;
    if (platform::SaveWholeFile(path, bytes, &why)) return true;
    WriteErrorLog(QStringLiteral("The result file was not saved: %1").arg(why));
    if (error) *error = why;
    return false;
}

bool ReadWholeFile(const QString& path, QByteArray* bytes, qint64 maxBytes, QString* why) {
    QFile f;
    if (!platform::OpenRegularFile(f, path, why)) return false;
    *bytes = platform::ReadAtMost(f, maxBytes);
    return true;
}
