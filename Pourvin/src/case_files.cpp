#include "Pourvin/src/case_files.h"

#include <algorithm>
#include <cstring>

namespace pourvin {

bool ByteReader::Raw(char* out, qint64 size) {
    if (size < 0 || size > Left()) return false;
    std::memcpy(out, m_bytes.constData() + m_pos, static_cast<size_t>(size));
    m_pos += size;
    return true;
}

bool ByteReader::Int32(std::int32_t* out) {
    unsigned char b[4];
    if (!Raw(reinterpret_cast<char*>(b), 4)) return false;
    *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    return true;
}

bool ByteReader::Double(double* out) {
    char b[8];
    if (!Raw(b, 8)) return false;
    std::memcpy(out, b, 8);  // the files and this machine are little-endian
    return true;
}

bool ByteReader::String(QString* out) {
    std::int32_t count = 0;
    if (!Int32(&count) || count < 0 || count > Left()) return false;
    QByteArray text(count, '\0');
    Raw(text.data(), count);
    *out = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), count / 2);
    return true;
}

std::int32_t IntAt(const QByteArray& block, int offset) {
    if (offset < 0 || offset + 4 > block.size()) return 0;
    std::int32_t v;
    std::memcpy(&v, block.constData() + offset, 4);
    return v;
}

double DoubleAt(const QByteArray& block, int offset) {
    if (offset < 0 || offset + 8 > block.size()) return 0.0;
    double v;
    std::memcpy(&v, block.constData() + offset, 8);
    return v;
}

float FloatAt(const QByteArray& block, int offset) {
    if (offset < 0 || offset + 4 > block.size()) return 0.0f;
    float v;
    std::memcpy(&v, block.constData() + offset, 4);
    return v;
}

void ReportDataRecord::Clear() {
    head.fill('\0', kHeadSize);
    for (QString& s : strings) s.clear();
    ints.fill(0);
    patientDouble = 0.0;
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = QByteArray(kBlockSizes[i], '\0');
}

bool ReportDataRecord::Read(const QByteArray& bytes, QString* problem) {
    ByteReader in(bytes);
    auto stop = [problem](const QString& where) {
        if (problem != nullptr) *problem = QStringLiteral("the report data file ends or is damaged at %1").arg(where);
        return false;
    };
    if (!in.Raw(head.data(), kHeadSize)) return stop(QStringLiteral("the head"));
    for (size_t i = 0; i < strings.size(); ++i)
        if (!in.String(&strings[i])) return stop(QStringLiteral("patient text %1").arg(i));
    for (size_t i = 0; i < ints.size(); ++i)
        if (!in.Int32(&ints[i])) return stop(QStringLiteral("patient number %1").arg(i));
    if (!in.Double(&patientDouble)) return stop(QStringLiteral("the patient value"));
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!in.Raw(blocks[i].data(), kBlockSizes[i])) return stop(QStringLiteral("block %1").arg(kBlockSizes[i]));
    return true;
}

namespace {

bool ReadEvents(ByteReader& in, std::vector<EventRecord>* out, bool* cut) {
    std::int32_t count = 0;
    if (!in.Int32(&count) || count < 0) return false;
    const qint64 whole = in.Left() / 20;
    if (count > whole) *cut = true;
    const qint64 n = std::min<qint64>(count, whole);
    out->reserve(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        EventRecord e;
        in.Int32(&e.TypeId);
        in.Int32(&e.Flag);
        in.Int32(&e.BeginMs);
        in.Int32(&e.EndMs);
        in.Int32(&e.Param);
        out->push_back(e);
    }
    return !*cut;
}

}  // namespace

bool ReadEventTypes(const QByteArray& bytes, std::vector<EventTypeRecord>* out, QString* problem) {
    out->clear();
    ByteReader in(bytes);
    auto stop = [problem](const QString& text) {
        if (problem != nullptr) *problem = text;
        return false;
    };
    std::int32_t count = 0;
    if (!in.Int32(&count) || count < 0) return stop(QStringLiteral("the event file has no type count"));
    for (std::int32_t t = 0; t < count; ++t) {
        EventTypeRecord r;
        bool ok = in.Int32(&r.Color);
        for (auto& c : r.Channels) ok = ok && in.Int32(&c);
        ok = ok && in.Int32(&r.MarkID) && in.Int32(&r.ColorReadOnly) && in.Int32(&r.NameReadOnly) &&
             in.Int32(&r.NameTypeReadOnly);
        for (auto& c : r.Conflicts) ok = ok && in.Int32(&c);
        ok = ok && in.String(&r.NameType) && in.String(&r.MarkName);
        if (!ok) return stop(QStringLiteral("the event file ends inside event type %1 of %2").arg(t + 1).arg(count));
        bool cut = false;
        const bool first = ReadEvents(in, &r.Events, &cut);
        const bool second = first && ReadEvents(in, &r.Second, &cut);
        // The events that are whole count, even from a cut list.
        out->push_back(std::move(r));
        if (!first || !second)
            return stop(QStringLiteral("the event file ends inside the events of type %1 of %2").arg(t + 1).arg(count));
    }
    return true;
}

SampleSpan SpanOf(std::int64_t sampleCount, int rate, std::int64_t startMs, std::int64_t endMs) {
    auto index = [rate](std::int64_t ms) { return (ms * rate + 500) / 1000; };  // rounded half up
    SampleSpan s;
    s.first = std::clamp<std::int64_t>(index(std::max<std::int64_t>(startMs, 0)), 0, sampleCount);
    s.end = endMs > 0 ? std::clamp<std::int64_t>(index(endMs), 0, sampleCount) : sampleCount;
    return s;
}

std::vector<Point> PositionPoints(const SampleAt& sample, std::int64_t count, int rate, std::int64_t startMs,
                                  std::int64_t endMs) {
    std::vector<Point> out;
    if (rate <= 0 || !sample) return out;
    const SampleSpan s = SpanOf(count, rate, startMs, endMs);
    const std::int64_t startSec = startMs / 1000;
    // Only the first sample of a second counts: the one at the span's start,
    // then the first of each later second.
    for (std::int64_t i = s.first; i < s.end; i = (i / rate + 1) * rate) {
        const int code = sample(i);
        if (code >= 1 && code <= 6) out.emplace_back(static_cast<double>(i / rate - startSec), code);
    }
    return out;
}

std::vector<Segment> RangeTrend(const SampleAt& sample, std::int64_t count, int rate, std::int64_t startMs,
                                std::int64_t endMs, int low, int high) {
    std::vector<Segment> out;
    if (rate <= 0 || !sample) return out;
    const SampleSpan s = SpanOf(count, rate, startMs, endMs);
    const std::int64_t startSec = startMs / 1000;
    Segment current;
    for (std::int64_t i = s.first; i < s.end; i += rate) {
        const int v = sample(i);
        if (v >= low && v <= high) {
            current.emplace_back(static_cast<double>(i / rate - startSec), v);
        } else if (!current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

std::vector<Point> PositionPoints(const std::int16_t* samples, std::int64_t count, int rate, std::int64_t startMs,
                                  std::int64_t endMs) {
    if (samples == nullptr) return {};
    return PositionPoints([samples](std::int64_t i) { return samples[i]; }, count, rate, startMs, endMs);
}

std::vector<Segment> RangeTrend(const std::int16_t* samples, std::int64_t count, int rate, std::int64_t startMs,
                                std::int64_t endMs, int low, int high) {
    if (samples == nullptr) return {};
    return RangeTrend([samples](std::int64_t i) { return samples[i]; }, count, rate, startMs, endMs, low, high);
}

}  // namespace pourvin
