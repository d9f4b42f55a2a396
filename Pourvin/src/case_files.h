#pragma once

// What the case loader reads of a handed-over case: the report data file
// (kept raw, block by block), the event types of the event file and the
// trends of the filtered channel files. Every reader is bounded by the bytes
// it has: a count is never trusted beyond them, and a damaged file yields
// what was sound before the damage, with the problem named.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <functional>
#include <vector>

namespace pourvin {

// Little-endian reads from a byte array that never pass its end.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 Left() const { return m_bytes.size() - m_pos; }
    bool Raw(char* out, qint64 size);
    bool Int32(std::int32_t* out);
    bool Double(double* out);
    // A 4-byte byte count, then that many bytes of UTF-16LE text.
    bool String(QString* out);

private:
    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

// Reads a little-endian value at a byte offset of a block (0 outside it).
std::int32_t IntAt(const QByteArray& block, int offset);
double DoubleAt(const QByteArray& block, int offset);
float FloatAt(const QByteArray& block, int offset);

// The report data file as the filling reads it: the head, the patient block
// and the seven raw blocks, each held at its full size (zeros until read).
struct ReportDataRecord {
    static constexpr int kHeadSize = 60;
    static constexpr std::array<int, 7> kBlockSizes{144, 440, 172, 320, 456, 200, 96};
    enum Block { B144, B440, B172, B320, B456, B200, B96 };

    QByteArray head = QByteArray(kHeadSize, '\0');
    std::array<QString, 9> strings;
    std::array<std::int32_t, 7> ints{};
    double patientDouble = 0.0;
    std::array<QByteArray, 7> blocks;

    ReportDataRecord() { Clear(); }
    void Clear();
    int HeadInt(int i) const { return IntAt(head, 4 * i); }
    const QByteArray& At(Block b) const { return blocks[static_cast<size_t>(b)]; }

    // Reads in file order; a short or damaged file leaves what follows the
    // damage as it was. False, with the reason, when not every part was read.
    bool Read(const QByteArray& bytes, QString* problem);
};

struct EventRecord {
    std::int32_t TypeId = 0, Flag = 0, BeginMs = 0, EndMs = 0, Param = 0;
};

struct EventTypeRecord {
    std::int32_t Color = 0;
    std::array<std::int32_t, 10> Channels{};
    std::int32_t MarkID = 0;
    std::int32_t ColorReadOnly = 0, NameReadOnly = 0, NameTypeReadOnly = 0;
    std::array<std::int32_t, 10> Conflicts{};
    QString NameType, MarkName;
    std::vector<EventRecord> Events, Second;
};

// The event file: the types that were whole, in file order. False, with the
// reason, when the file was cut or a count claimed more than it holds.
bool ReadEventTypes(const QByteArray& bytes, std::vector<EventTypeRecord>* out, QString* problem);

using Point = std::pair<double, double>;
using Segment = std::vector<Point>;

// The span of samples a trend reads: from the analysis start, to the analysis
// end when there is one, else to the file's end (never past it).
struct SampleSpan {
    std::int64_t first = 0, end = 0;
};
SampleSpan SpanOf(std::int64_t sampleCount, int rate, std::int64_t startMs, std::int64_t endMs);

// The sample at an index below the count; asked in increasing order, one a
// second, so a channel file can be read in blocks rather than whole.
using SampleAt = std::function<std::int16_t(std::int64_t)>;

// Body position: the first sample of each second, kept when it is a code 1-6.
std::vector<Point> PositionPoints(const std::int16_t* samples, std::int64_t count, int rate, std::int64_t startMs,
                                  std::int64_t endMs);
std::vector<Point> PositionPoints(const SampleAt& sample, std::int64_t count, int rate, std::int64_t startMs,
                                  std::int64_t endMs);
// One sample a second; samples outside [low, high] end a segment and are gaps.
std::vector<Segment> RangeTrend(const std::int16_t* samples, std::int64_t count, int rate, std::int64_t startMs,
                                std::int64_t endMs, int low, int high);
std::vector<Segment> RangeTrend(const SampleAt& sample, std::int64_t count, int rate, std::int64_t startMs,
                                std::int64_t endMs, int low, int high);

}  // namespace pourvin
