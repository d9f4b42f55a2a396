#include "cases/edf_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/text/code_page.h"

namespace edf {

namespace {
constexpr int kWidths[kSignalArrayCount] = {16, 80, 8, 8, 8, 8, 8, 80, 8, 32};
constexpr const char* kNames[kSignalArrayCount] = {
    "label", "transducer type", "physical dimension", "physical minimum", "physical maximum",
    "digital minimum", "digital maximum", "prefiltering", "samples per record", "reserved"};
}  // namespace

int SignalArrayWidth(SignalArray array) { return kWidths[array]; }

int SignalArrayOffsetFactor(SignalArray array) {
    int sum = 0;
    for (int a = 0; a < array; ++a) sum += kWidths[a];
    return sum;
}

const char* SignalArrayName(SignalArray array) { return kNames[array]; }

int64_t ParseCount(const char* data, int width) {
    int i = 0;
    while (i < width && data[i] == ' ') ++i;
    int64_t value = 0;
    for (; i < width && data[i] >= '0' && data[i] <= '9'; ++i) {
        value = value * 10 + (data[i] - '0');
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return value;
}

int64_t ParseCount(const QString& text) {
    const std::string bytes = text.toStdString();
    return ParseCount(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace edf

using namespace edf;

EDF_HEAD::EDF_HEAD() { std::memset(baseInfo, ' ', sizeof(baseInfo)); }

EDF_HEAD::EDF_HEAD(const EDF_HEAD& other) { *this = other; }

EDF_HEAD& EDF_HEAD::operator=(const EDF_HEAD& other) {
    if (this == &other) return *this;
    std::memcpy(baseInfo, other.baseInfo, sizeof(baseInfo));
    FreeSignals();
    if (other.m_nAllocated > 0) {
        m_nAllocated = other.m_nAllocated;
        for (int a = 0; a < kSignalArrayCount; ++a) {
            const size_t bytes = static_cast<size_t>(kWidths[a]) * m_nAllocated;
            signalArrays[a] = std::make_unique<char[]>(bytes);
            std::memcpy(signalArrays[a].get(), other.signalArrays[a].get(), bytes);
        }
    }
    return *this;
}

EDF_HEAD::EDF_HEAD(EDF_HEAD&& other) noexcept { *this = std::move(other); }

EDF_HEAD& EDF_HEAD::operator=(EDF_HEAD&& other) noexcept {
    if (this == &other) return *this;
    std::memcpy(baseInfo, other.baseInfo, sizeof(baseInfo));
    for (int a = 0; a < kSignalArrayCount; ++a) signalArrays[a] = std::move(other.signalArrays[a]);
    m_nAllocated = other.m_nAllocated;
    other.m_nAllocated = 0;  // the moved-from record holds no arrays
    return *this;
}

void EDF_HEAD::Reset() {
    std::memset(baseInfo, ' ', sizeof(baseInfo));
    FreeSignals();
}

void EDF_HEAD::AllocSignals(int ns) {
    FreeSignals();
    if (ns <= 0) return;
    m_nAllocated = ns;
    for (int a = 0; a < kSignalArrayCount; ++a) {
        const size_t bytes = static_cast<size_t>(kWidths[a]) * ns;
        signalArrays[a] = std::make_unique<char[]>(bytes);
        std::memset(signalArrays[a].get(), ' ', bytes);
    }
}

void EDF_HEAD::FreeSignals() {
    for (auto& a : signalArrays) a.reset();
    m_nAllocated = 0;
}

const char* EDF_HEAD::SignalEntry(SignalArray array, int i) const {
    if (i < 0 || i >= m_nAllocated || i >= SignalCount() || !signalArrays[array]) return nullptr;
    return signalArrays[array].get() + static_cast<size_t>(i) * kWidths[array];
}

void EDF_HEAD::SetFieldBytes(edf::Field field, const std::string& bytes) {
    char* p = baseInfo + field.offset;
    std::memset(p, ' ', field.width);
    std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), field.width));
}

void EDF_HEAD::SetField(edf::Field field, const QString& text) {
    SetFieldBytes(field, platform::ToCodePageFitted(text, field.width));
}

bool EDF_HEAD::SetSignalField(SignalArray array, int i, const QString& text) {
    if (i < 0 || i >= m_nAllocated) return false;
    char* p = signalArrays[array].get() + static_cast<size_t>(i) * kWidths[array];
    const std::string bytes = platform::ToCodePageFitted(text, kWidths[array]);
    std::memset(p, ' ', kWidths[array]);
    std::memcpy(p, bytes.data(), bytes.size());
    return true;
}

bool EDF_HEAD::SetRecordCountField(int64_t count) {
    if (count < 0 || count > 99999999) return false;
    char text[16];
    std::snprintf(text, sizeof(text), "%.8d", static_cast<int>(count));
    SetFieldBytes(kRecordCount, text);
    return true;
}

QString EDF_HEAD::Field(edf::Field field) const {
    return platform::FromCodePage(baseInfo + field.offset, field.width);
}

QString EDF_HEAD::SignalField(SignalArray array, int i) const {
    const char* p = SignalEntry(array, i);
    if (p == nullptr) return QStringLiteral(" ");
    return platform::FromCodePage(p, kWidths[array]);
}

QString EDF_HEAD::GetStartDay() const { return Field({168, 2}); }
QString EDF_HEAD::GetStartMonth() const { return Field({171, 2}); }
QString EDF_HEAD::GetStartYear() const { return Field({174, 2}); }
QString EDF_HEAD::GetStartHour() const { return Field({176, 2}); }
QString EDF_HEAD::GetStartMinute() const { return Field({179, 2}); }
QString EDF_HEAD::GetStartSecond() const { return Field({182, 2}); }
QString EDF_HEAD::GetHeaderBytes() const { return Field(kHeaderBytes); }
QString EDF_HEAD::GetRecordCount() const { return Field(kRecordCount); }
QString EDF_HEAD::GetRecordDuration() const { return Field(kRecordDuration); }
QString EDF_HEAD::GetSignalCountText() const { return Field(kSignalCount); }
QString EDF_HEAD::GetSignalLabel(int i) const { return SignalField(kLabel, i); }
QString EDF_HEAD::GetSamplesPerRecord(int i) const { return SignalField(kSamplesPerRecord, i); }

int EDF_HEAD::SignalCount() const {
    return static_cast<int>(ParseCount(baseInfo + kSignalCount.offset, kSignalCount.width));
}
int64_t EDF_HEAD::RecordCount() const { return ParseCount(baseInfo + kRecordCount.offset, kRecordCount.width); }
int64_t EDF_HEAD::RecordDuration() const {
    return ParseCount(baseInfo + kRecordDuration.offset, kRecordDuration.width);
}
int64_t EDF_HEAD::HeaderBytes() const { return ParseCount(baseInfo + kHeaderBytes.offset, kHeaderBytes.width); }
int64_t EDF_HEAD::SamplesPerRecord(int i) const {
    const char* p = SignalEntry(kSamplesPerRecord, i);
    return p == nullptr ? 0 : ParseCount(p, kWidths[kSamplesPerRecord]);
}

// ---------------------------------------------------------------------------

CEdfFile::CEdfFile() = default;

CEdfFile::~CEdfFile() { Close(); }

void CEdfFile::Close() {
    if (m_file.isOpen()) m_file.close();
    m_bOpen = 0;
}

int CEdfFile::Open(const QString& path) {
    m_strPath = path;
    Close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) return 0;
    char fixed[kFixedHeaderSize];
    if (m_file.read(fixed, kFixedHeaderSize) != kFixedHeaderSize) {
        m_file.close();
        return 0;
    }
    std::memcpy(m_head.baseInfo, fixed, kFixedHeaderSize);
    const int ns = m_head.SignalCount();
    m_head.FreeSignals();
    if (ns > 0) {
        m_head.AllocSignals(ns);
        for (int a = 0; a < kSignalArrayCount; ++a) {
            const qint64 bytes = static_cast<qint64>(kWidths[a]) * ns;
            if (m_file.read(m_head.signalArrays[a].get(), bytes) != bytes) {
                m_head.FreeSignals();
                m_file.close();
                return 0;
            }
        }
    }
    m_bOpen = 1;
    return 1;
}

int CEdfFile::WriteHeader(const QString& path, EDF_HEAD* header) {
    Close();
    if (header == nullptr) return 0;
    const int ns = header->SignalCount();
    if (ns > 0 && header->AllocatedSignals() < ns) return 0;
    if (header != &m_head) m_head = *header;
    m_strPath = path;
    m_file.setFileName(path);
    // ReadWrite creates a missing file and never truncates an existing one.
    if (!m_file.open(QIODevice::ReadWrite)) return 0;
    bool ok = m_file.write(m_head.baseInfo, kFixedHeaderSize) == kFixedHeaderSize;
    for (int a = 0; ok && ns > 0 && a < kSignalArrayCount; ++a) {
        const qint64 bytes = static_cast<qint64>(kWidths[a]) * ns;
        ok = m_file.write(m_head.signalArrays[a].get(), bytes) == bytes;
    }
    if (!ok || !m_file.flush()) {
        m_file.close();
        return 0;
    }
    return 1;
}

bool CEdfFile::AppendRecords(const void* data, qint64 size) {
    if (!m_file.isOpen() || !m_file.isWritable()) return false;
    if (!m_file.seek(m_file.size())) return false;
    return m_file.write(static_cast<const char*>(data), size) == size;
}

bool CEdfFile::WriteRecordCount(int64_t count) {
    if (!m_file.isOpen() || !m_file.isWritable()) return false;
    if (!m_head.SetRecordCountField(count)) return false;
    if (!m_file.seek(kRecordCount.offset)) return false;
    const bool ok = m_file.write(m_head.baseInfo + kRecordCount.offset, kRecordCount.width) == kRecordCount.width;
    return m_file.flush() && ok;
}

int64_t CEdfFile::GetRecordSize() const {
    int64_t sum = 0;
    const int ns = std::min(m_head.SignalCount(), m_head.AllocatedSignals());
    for (int s = 0; s < ns; ++s) sum += m_head.SamplesPerRecord(s);
    return 2 * sum;
}

int CEdfFile::SeekRecord(int64_t i) {
    if (!m_file.isOpen() || i < 0 || i >= m_head.RecordCount()) return -1;
    const int64_t recordSize = GetRecordSize();
    if (recordSize > 0 && i > (std::numeric_limits<int64_t>::max() - m_head.HeaderBytes()) / recordSize) return -1;
    return m_file.seek(m_head.HeaderBytes() + i * recordSize) ? 0 : -1;
}

int CEdfFile::ReadRecord(int64_t i, char** buffers) {
    if (SeekRecord(i) != 0) return -1;
    const int ns = std::min(m_head.SignalCount(), m_head.AllocatedSignals());
    for (int s = 0; s < ns; ++s) {
        const qint64 bytes = 2 * m_head.SamplesPerRecord(s);
        if (bytes > 0 && m_file.read(buffers[s], bytes) != bytes) return -1;
    }
    return 0;
}

bool CEdfFile::HoldsRecords(int64_t first, int64_t count) const {
    if (!m_file.isOpen() || count <= 0 || first < 0 || first + count > m_head.RecordCount()) return false;
    const int64_t recordSize = GetRecordSize();
    // Compared by division: more bytes than the file holds (or than 64 bits
    // count) cannot be read.
    return recordSize > 0 && first + count <= (FileSize() - m_head.HeaderBytes()) / recordSize;
}

int CEdfFile::ReadRecords(int64_t first, int64_t count, char* buffer) {
    if (!HoldsRecords(first, count)) return -1;
    const int64_t recordSize = GetRecordSize();
    const qint64 bytes = count * recordSize;
    return m_file.seek(m_head.HeaderBytes() + first * recordSize) && m_file.read(buffer, bytes) == bytes ? 0 : -1;
}

const char* CEdfFile::ReadRecordsAligned(int64_t first, int64_t count, char* buffer) {
    if (!HoldsRecords(first, count)) return nullptr;
    const int64_t recordSize = GetRecordSize();
    const int64_t at = m_head.HeaderBytes() + first * recordSize;
    const int64_t lead = at % kReadAlignment;
    const qint64 bytes = lead + count * recordSize;
    return m_file.seek(at - lead) && m_file.read(buffer, bytes) == bytes ? buffer + lead : nullptr;
}

qint64 CEdfFile::FileSize() const { return m_file.isOpen() ? m_file.size() : -1; }

QString CEdfFile::CheckLayout() const {
    if (!m_bOpen) return QStringLiteral("the recording is not open");
    const int ns = m_head.SignalCount();
    if (ns <= 0) return QStringLiteral("the header gives no signals");
    if (m_head.HeaderBytes() != static_cast<int64_t>(ns + 1) * kSignalHeaderSize)
        return QStringLiteral("the header size %1 does not match %2 signals").arg(m_head.HeaderBytes()).arg(ns);
    if (m_head.RecordDuration() <= 0) return QStringLiteral("the data-record duration is 0");
    const int64_t n = m_head.RecordCount();
    if (n <= 0) return QStringLiteral("the header gives no data records");
    // Event times are 32-bit milliseconds; the analyses size their per-second
    // tables by the length. Both counts have eight digits: the product fits.
    if (n * m_head.RecordDuration() > std::numeric_limits<int32_t>::max() / 1000)
        return QStringLiteral("%1 data records of %2 s last longer than a recording can")
            .arg(n)
            .arg(m_head.RecordDuration());
    const int64_t recordSize = GetRecordSize();
    if (recordSize <= 0) return QStringLiteral("the signals have no samples");
    // Compared by division: the product of two header counts may not fit 64 bits.
    const int64_t data = FileSize() - m_head.HeaderBytes();
    if (data < 0 || data % recordSize != 0 || data / recordSize != n) {
        const bool fits = n <= (std::numeric_limits<int64_t>::max() - m_head.HeaderBytes()) / recordSize;
        const QString need = fits ? QString::number(m_head.HeaderBytes() + n * recordSize) : QStringLiteral("more");
        return QStringLiteral("the file holds %1 bytes, but %2 data records of %3 bytes need %4")
            .arg(FileSize())
            .arg(n)
            .arg(recordSize)
            .arg(need);
    }
    return {};
}

int ProbeDataFileFormat(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    char c = 0;
    if (!f.seek(edf::kUnfilteredMarkOffset) || f.read(&c, 1) != 1) return 0;
    return c == edf::kUnfilteredMark ? 1 : 2;
}
