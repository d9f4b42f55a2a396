#pragma once

// The case recording in the EDF layout: a 256-byte fixed header, 256 bytes of
// per-signal header for each signal (ten arrays, one entry per signal each),
// then the data records of 16-bit little-endian samples.

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

// Offsets and widths inside the fixed header.
namespace edf {

constexpr int kFixedHeaderSize = 256;
constexpr int kSignalHeaderSize = 256;

struct Field {
    int offset;
    int width;
};

constexpr Field kVersion{0, 8};
constexpr Field kPatientId{8, 80};
constexpr Field kRecordingId{88, 80};
constexpr Field kStartDate{168, 8};
constexpr Field kStartTime{176, 8};
constexpr Field kHeaderBytes{184, 8};
constexpr Field kReserved{192, 44};
constexpr Field kRecordCount{236, 8};
constexpr Field kRecordDuration{244, 8};
constexpr Field kSignalCount{252, 4};

// Fixed columns of the local patient identification.
constexpr Field kPatientName{8, 40};
constexpr Field kBirthYear{48, 4};
constexpr Field kBirthMonth{52, 2};
constexpr Field kBirthDay{54, 2};
constexpr Field kAge{56, 3};
constexpr Field kSex{59, 1};
constexpr Field kPatientCode{60, 8};
constexpr Field kHeight{68, 3};
constexpr Field kWeight{71, 3};
constexpr Field kPatientBlank{74, 14};

// The byte that marks a recording whose samples need no filtering.
constexpr int kUnfilteredMarkOffset = 88;
constexpr char kUnfilteredMark = 'X';

// The ten per-signal arrays, in file order.
enum SignalArray {
    kLabel = 0,
    kTransducerType,
    kPhysicalDimension,
    kPhysicalMinimum,
    kPhysicalMaximum,
    kDigitalMinimum,
    kDigitalMaximum,
    kPrefiltering,
    kSamplesPerRecord,
    kSignalReserved,
    kSignalArrayCount
};

// Width of one entry of the array.
int SignalArrayWidth(SignalArray array);
// Sum of the widths of the arrays before this one (the array starts at 256 + that × ns).
int SignalArrayOffsetFactor(SignalArray array);
// A short English name of the array (maintainer output).
const char* SignalArrayName(SignalArray array);

// A decimal count as the header stores it: leading blanks skipped, digits up to
// the first other character; blank or empty text gives 0. Values that would not
// fit an int saturate.
int64_t ParseCount(const char* data, int width);
int64_t ParseCount(const QString& text);

}  // namespace edf

// Byte 88 of the recording: 1 "X" (split straight into flt), 2 any other byte,
// 0 when the file cannot be opened or read.
int ProbeDataFileFormat(const QString& path);

// The header of a recording in memory: the fixed header as stored and the ten
// per-signal arrays (null until allocated). Copies are deep.
struct EDF_HEAD {
    char baseInfo[edf::kFixedHeaderSize];
    std::unique_ptr<char[]> signalArrays[edf::kSignalArrayCount];

    EDF_HEAD();
    EDF_HEAD(const EDF_HEAD& other);
    EDF_HEAD& operator=(const EDF_HEAD& other);
    EDF_HEAD(EDF_HEAD&& other) noexcept;
    EDF_HEAD& operator=(EDF_HEAD&& other) noexcept;
    ~EDF_HEAD() = default;

    // Fills the fixed header with blanks and frees the per-signal arrays.
    void Reset();
    // Frees the per-signal arrays and allocates blank ones for ns signals.
    void AllocSignals(int ns);
    void FreeSignals();
    // The number of signals the arrays were allocated for (0 when none).
    int AllocatedSignals() const { return m_nAllocated; }

    // Raw access to one fixed-header field / one entry of a per-signal array
    // (nullptr when the entry does not exist).
    const char* SignalEntry(edf::SignalArray array, int i) const;

    // Writers: the text goes into the field left-justified, blank-padded, cut
    // at a character boundary of the code page when it is too long.
    void SetField(edf::Field field, const QString& text);
    void SetFieldBytes(edf::Field field, const std::string& bytes);
    // Sets one entry of a per-signal array; false when i is not allocated.
    bool SetSignalField(edf::SignalArray array, int i, const QString& text);
    // The number of data records as "%.8d"; false (field unchanged) when it
    // does not fit eight digits.
    bool SetRecordCountField(int64_t count);

    // Readers: the field as wide text (ends at a zero byte).
    QString Field(edf::Field field) const;
    QString SignalField(edf::SignalArray array, int i) const;  // " " when i is out of range

    QString GetStartDay() const;
    QString GetStartMonth() const;
    QString GetStartYear() const;
    QString GetStartHour() const;
    QString GetStartMinute() const;
    QString GetStartSecond() const;
    QString GetHeaderBytes() const;
    QString GetRecordCount() const;
    QString GetRecordDuration() const;
    QString GetSignalCountText() const;
    QString GetSignalLabel(int i) const;
    QString GetSamplesPerRecord(int i) const;

    // The same fields as numbers.
    int SignalCount() const;
    int64_t RecordCount() const;
    int64_t RecordDuration() const;
    int64_t HeaderBytes() const;
    int64_t SamplesPerRecord(int i) const;  // 0 when i is out of range
    bool IsUnfilteredMark() const { return baseInfo[edf::kUnfilteredMarkOffset] == edf::kUnfilteredMark; }

private:
    int m_nAllocated = 0;
};

class CEdfFile {
public:
    CEdfFile();
    virtual ~CEdfFile();
    CEdfFile(const CEdfFile&) = delete;
    CEdfFile& operator=(const CEdfFile&) = delete;

    // Opens the recording for reading and reads its header. 0 when the file
    // cannot be opened or is shorter than the header it announces.
    int Open(const QString& path);
    // Writes the header to the path: an existing file is overwritten in place
    // (its data records stay), a missing one is created. 0 on failure, also when
    // the header's arrays do not hold as many signals as its count says. The
    // file stays open for AppendRecords / WriteRecordCount.
    int WriteHeader(const QString& path, EDF_HEAD* header);
    // Appends raw data-record bytes at the end of the file written by
    // WriteHeader. false on a short write.
    bool AppendRecords(const void* data, qint64 size);
    // Writes the record count at byte 236 of the written file and into the header.
    bool WriteRecordCount(int64_t count);
    void Close();

    int IsOpen() const { return m_bOpen; }
    const QString& GetPath() const { return m_strPath; }
    EDF_HEAD& Header() { return m_head; }
    const EDF_HEAD& Header() const { return m_head; }

    // 2 × the sum of the samples-per-record counts.
    int64_t GetRecordSize() const;
    // Positions the file at record i; -1 when i is not a record of the file.
    int SeekRecord(int64_t i);
    // Reads record i into buffers[s] (2 × samples-per-record(s) bytes each).
    // 0 when done, -1 when the record cannot be reached or is cut short.
    int ReadRecord(int64_t i, char** buffers);
    // Reads count whole records from record first into one buffer of
    // count × GetRecordSize() bytes; 0 when done, -1 otherwise.
    int ReadRecords(int64_t first, int64_t count, char* buffer);
    // The same records, read from the page boundary of the file at or before
    // them into `buffer` (page-aligned, room for kReadAlignment more bytes
    // than the records): the kernel copies several times faster with both
    // sides aligned. The records' start inside buffer, or nullptr.
    static constexpr int64_t kReadAlignment = 4096;
    const char* ReadRecordsAligned(int64_t first, int64_t count, char* buffer);
    // Checks that the opened header describes a readable file: a positive
    // record duration, a header size matching the signal count, a length that
    // event times (32-bit milliseconds) can reach, and a record count that
    // agrees with the file size. Empty text when it does; otherwise a
    // short English description of the fault.
    QString CheckLayout() const;
    // The size of the open file in bytes (-1 when nothing is open).
    qint64 FileSize() const;

private:
    // Whether records [first, first + count) are in the open file.
    bool HoldsRecords(int64_t first, int64_t count) const;

    QString m_strPath;
    EDF_HEAD m_head;
    QFile m_file;
    int m_bOpen = 0;
};
