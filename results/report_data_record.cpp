#include "results/report_data_record.h"

#include <cstring>

namespace {

QByteArray Zeroed(int size) { return QByteArray(size, '\0'); }

void PutBreathRecord(char* p, const BreathStatRecord& r) {
    PutInt32(p, 0, r.count);
    PutDouble(p, 8, r.share);
    PutDouble(p, 16, r.perHour);
    PutInt32(p, 24, r.inPos1);
    for (int i = 0; i < 4; ++i) PutInt32(p, 28 + 4 * i, r.inPos[static_cast<size_t>(i)]);
    PutInt32(p, 44, r.inOther);
    PutDouble(p, 48, r.meanSec);
    PutDouble(p, 56, r.longestSec);
    PutDouble(p, 64, r.unused64);
}

void GetBreathRecord(const char* p, BreathStatRecord& r) {
    r.count = GetInt32(p, 0);
    r.share = GetDouble(p, 8);
    r.perHour = GetDouble(p, 16);
    r.inPos1 = GetInt32(p, 24);
    for (int i = 0; i < 4; ++i) r.inPos[static_cast<size_t>(i)] = GetInt32(p, 28 + 4 * i);
    r.inOther = GetInt32(p, 44);
    r.meanSec = GetDouble(p, 48);
    r.longestSec = GetDouble(p, 56);
    r.unused64 = GetDouble(p, 64);
}

// A raw block from the stream: as far as the bytes reach, then failed.
template <typename B>
ResultInStream& StreamInBlock(ResultInStream& in, B& b) {
    QByteArray bytes = BlockBytes(b);
    const int have = std::min(in.Left(), static_cast<int>(B::kSize));
    if (have > 0) in.Bytes(bytes.data(), have);
    BlockFromBytes(bytes.constData(), b);
    if (have < B::kSize) {
        char dummy = 0;
        in.Bytes(&dummy, 1);  // marks the stream failed
    }
    return in;
}

}  // namespace

QByteArray BlockBytes(const RptHeadBlock& b) {
    QByteArray out = Zeroed(RptHeadBlock::kSize);
    for (int i = 0; i < 6; ++i) {
        PutInt32(out.data(), 4 * i, b.start[static_cast<size_t>(i)]);
        PutInt32(out.data(), 24 + 4 * i, b.end[static_cast<size_t>(i)]);
    }
    PutInt32(out.data(), 48, b.durationHours);
    PutInt32(out.data(), 52, b.durationMinutes);
    PutInt32(out.data(), 56, b.durationSeconds);
    return out;
}

void BlockFromBytes(const char* p, RptHeadBlock& b) {
    for (int i = 0; i < 6; ++i) {
        b.start[static_cast<size_t>(i)] = GetInt32(p, 4 * i);
        b.end[static_cast<size_t>(i)] = GetInt32(p, 24 + 4 * i);
    }
    b.durationHours = GetInt32(p, 48);
    b.durationMinutes = GetInt32(p, 52);
    b.durationSeconds = GetInt32(p, 56);
}

QByteArray BlockBytes(const SummaryStatBlock& b) {
    QByteArray out = Zeroed(SummaryStatBlock::kSize);
    char* p = out.data();
    PutDouble(p, 0, b.analysisMinutes);
    PutInt32(p, 8, b.respEvents);
    PutDouble(p, 16, b.respPerHour);
    PutInt32(p, 24, b.respEventsPos1);
    PutDouble(p, 32, b.respPerHourPos1);
    PutInt32(p, 40, b.respEventsOther);
    PutDouble(p, 48, b.respPerHourOther);
    PutDouble(p, 56, b.minutesPos1);
    PutDouble(p, 64, b.sharePos1);
    PutDouble(p, 72, b.minutesOther);
    PutDouble(p, 80, b.shareOther);
    PutDouble(p, 88, b.minutesPos6);
    PutDouble(p, 96, b.sharePos6);
    PutDouble(p, 104, b.unused104);
    PutDouble(p, 112, b.unused112);
    PutDouble(p, 120, b.meanSpO2);
    PutInt32(p, 128, b.desatEvents);
    PutDouble(p, 136, b.desatPerHour);
    return out;
}

void BlockFromBytes(const char* p, SummaryStatBlock& b) {
    b.analysisMinutes = GetDouble(p, 0);
    b.respEvents = GetInt32(p, 8);
    b.respPerHour = GetDouble(p, 16);
    b.respEventsPos1 = GetInt32(p, 24);
    b.respPerHourPos1 = GetDouble(p, 32);
    b.respEventsOther = GetInt32(p, 40);
    b.respPerHourOther = GetDouble(p, 48);
    b.minutesPos1 = GetDouble(p, 56);
    b.sharePos1 = GetDouble(p, 64);
    b.minutesOther = GetDouble(p, 72);
    b.shareOther = GetDouble(p, 80);
    b.minutesPos6 = GetDouble(p, 88);
    b.sharePos6 = GetDouble(p, 96);
    b.unused104 = GetDouble(p, 104);
    b.unused112 = GetDouble(p, 112);
    b.meanSpO2 = GetDouble(p, 120);
    b.desatEvents = GetInt32(p, 128);
    b.desatPerHour = GetDouble(p, 136);
}

QByteArray BlockBytes(const BreathStatBlock& b) {
    QByteArray out = Zeroed(BreathStatBlock::kSize);
    for (int i = 0; i < 6; ++i) PutBreathRecord(out.data() + 72 * i, b.rec[static_cast<size_t>(i)]);
    PutInt32(out.data(), 432, b.breathingWord);
    return out;
}

void BlockFromBytes(const char* p, BreathStatBlock& b) {
    for (int i = 0; i < 6; ++i) GetBreathRecord(p + 72 * i, b.rec[static_cast<size_t>(i)]);
    b.breathingWord = GetInt32(p, 432);
}

QByteArray BlockBytes(const EventSpO2Block& b) {
    QByteArray out = Zeroed(EventSpO2Block::kSize);
    out[0] = static_cast<char>(b.filled);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c)
            PutInt32(out.data(), 4 + 24 * r + 4 * c, b.counts[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    return out;
}

void BlockFromBytes(const char* p, EventSpO2Block& b) {
    b.filled = static_cast<uint8_t>(p[0]);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c)
            b.counts[static_cast<size_t>(r)][static_cast<size_t>(c)] = GetInt32(p, 4 + 24 * r + 4 * c);
}

QByteArray BlockBytes(const PosStatBlock& b) {
    QByteArray out = Zeroed(PosStatBlock::kSize);
    for (int i = 0; i < 8; ++i) {
        char* p = out.data() + 40 * i;
        const PosStatRecord& r = b.rec[static_cast<size_t>(i)];
        PutDouble(p, 0, r.minutes);
        PutDouble(p, 8, r.share);
        PutDouble(p, 32, r.perHour);
    }
    PutInt32(out.data(), 280 + 16, b.positionChanges);
    PutDouble(out.data(), 280 + 24, b.changesPerHour);
    return out;
}

void BlockFromBytes(const char* p, PosStatBlock& b) {
    for (int i = 0; i < 8; ++i) {
        PosStatRecord& r = b.rec[static_cast<size_t>(i)];
        r.minutes = GetDouble(p + 40 * i, 0);
        r.share = GetDouble(p + 40 * i, 8);
        r.perHour = GetDouble(p + 40 * i, 32);
    }
    b.positionChanges = GetInt32(p, 280 + 16);
    b.changesPerHour = GetDouble(p, 280 + 24);
}

QByteArray BlockBytes(const SpO2StatBlock& b) {
    QByteArray out = Zeroed(SpO2StatBlock::kSize);
    char* p = out.data();
    const double head[9] = {b.mean,           b.lowest,         b.unused16,       b.minutesBelow90, b.shareBelow90,
                            b.minutesBelow80, b.shareBelow80,   b.minutesBelow70, b.shareBelow70};
    for (int i = 0; i < 9; ++i) PutDouble(p, 8 * i, head[i]);
    for (int i = 0; i < 8; ++i) {
        const SpO2BandRecord& r = b.bands[static_cast<size_t>(i)];
        const double v[6] = {r.pos1, r.pos1Cum, r.other, r.otherCum, r.pos6, r.pos6Cum};
        for (int k = 0; k < 6; ++k) PutDouble(p, 72 + 48 * i + 8 * k, v[k]);
    }
    return out;
}

void BlockFromBytes(const char* p, SpO2StatBlock& b) {
    double* head[9] = {&b.mean,           &b.lowest,       &b.unused16,       &b.minutesBelow90, &b.shareBelow90,
                       &b.minutesBelow80, &b.shareBelow80, &b.minutesBelow70, &b.shareBelow70};
    for (int i = 0; i < 9; ++i) *head[i] = GetDouble(p, 8 * i);
    for (int i = 0; i < 8; ++i) {
        SpO2BandRecord& r = b.bands[static_cast<size_t>(i)];
        double* v[6] = {&r.pos1, &r.pos1Cum, &r.other, &r.otherCum, &r.pos6, &r.pos6Cum};
        for (int k = 0; k < 6; ++k) *v[k] = GetDouble(p, 72 + 48 * i + 8 * k);
    }
}

QByteArray BlockBytes(const DesatStatBlock& b) {
    QByteArray out = Zeroed(DesatStatBlock::kSize);
    for (int i = 0; i < 5; ++i) {
        char* p = out.data() + 24 * i;
        const DesatDepthRecord& r = b.depth[static_cast<size_t>(i)];
        PutInt32(p, 0, r.count);
        PutInt32(p, 4, r.cumulative);
        PutDouble(p, 8, r.perHour);
        PutDouble(p, 16, r.cumulativePerHour);
    }
    for (int i = 0; i < 5; ++i) {
        char* p = out.data() + 120 + 16 * i;
        PutInt32(p, 0, b.level[static_cast<size_t>(i)].count);
        PutDouble(p, 8, b.level[static_cast<size_t>(i)].perHour);
    }
    return out;
}

void BlockFromBytes(const char* p, DesatStatBlock& b) {
    for (int i = 0; i < 5; ++i) {
        DesatDepthRecord& r = b.depth[static_cast<size_t>(i)];
        r.count = GetInt32(p + 24 * i, 0);
        r.cumulative = GetInt32(p + 24 * i, 4);
        r.perHour = GetDouble(p + 24 * i, 8);
        r.cumulativePerHour = GetDouble(p + 24 * i, 16);
    }
    for (int i = 0; i < 5; ++i) {
        b.level[static_cast<size_t>(i)].count = GetInt32(p + 120 + 16 * i, 0);
        b.level[static_cast<size_t>(i)].perHour = GetDouble(p + 120 + 16 * i, 8);
    }
}

QByteArray BlockBytes(const PulseStatBlock& b) {
    QByteArray out = Zeroed(PulseStatBlock::kSize);
    for (int i = 0; i < 3; ++i) {
        const PulseStatRecord& r = b.rec[static_cast<size_t>(i)];
        const double v[4] = {r.mean, r.deviation, r.lowest, r.highest};
        for (int k = 0; k < 4; ++k) PutDouble(out.data(), 32 * i + 8 * k, v[k]);
    }
    return out;
}

void BlockFromBytes(const char* p, PulseStatBlock& b) {
    for (int i = 0; i < 3; ++i) {
        PulseStatRecord& r = b.rec[static_cast<size_t>(i)];
        double* v[4] = {&r.mean, &r.deviation, &r.lowest, &r.highest};
        for (int k = 0; k < 4; ++k) *v[k] = GetDouble(p, 32 * i + 8 * k);
    }
}

ResultOutStream& StreamOutRptHead(ResultOutStream& out, const RptHeadBlock& b) { return out.Bytes(BlockBytes(b)); }

ResultOutStream& StreamOutRptPatient(ResultOutStream& out, const RptPatientBlock& b) {
    for (const QString& s : b.strings) out.Text(s);
    out.Int(b.sex).Int(b.birthYear).Int(b.birthMonth).Int(b.birthDay).Int(b.age).Int(b.height).Int(b.weight);
    return out.Double(b.bmi);
}

ResultOutStream& StreamOutSummaryStats(ResultOutStream& out, const SummaryStatBlock& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutBreathStats(ResultOutStream& out, const BreathStatBlock& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutEventSpO2(ResultOutStream& out, const EventSpO2Block& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutPosStats(ResultOutStream& out, const PosStatBlock& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutSpO2Stats(ResultOutStream& out, const SpO2StatBlock& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutDesatStats(ResultOutStream& out, const DesatStatBlock& b) { return out.Bytes(BlockBytes(b)); }
ResultOutStream& StreamOutPulseStats(ResultOutStream& out, const PulseStatBlock& b) { return out.Bytes(BlockBytes(b)); }

ResultInStream& StreamInBreathStats(ResultInStream& in, BreathStatBlock& b) { return StreamInBlock(in, b); }
ResultInStream& StreamInPosStats(ResultInStream& in, PosStatBlock& b) { return StreamInBlock(in, b); }
ResultInStream& StreamInPulseStats(ResultInStream& in, PulseStatBlock& b) { return StreamInBlock(in, b); }

QByteArray ReportDataRecord::ToBytes() const {
    ResultOutStream out;
    StreamOutRptHead(out, head);
    StreamOutRptPatient(out, patient);
    StreamOutSummaryStats(out, summary);
    StreamOutBreathStats(out, breath);
    StreamOutEventSpO2(out, eventSpO2);
    StreamOutPosStats(out, pos);
    StreamOutSpO2Stats(out, spo2);
    StreamOutDesatStats(out, desat);
    StreamOutPulseStats(out, pulse);
    return out.Data();
}

bool ReportDataRecord::FromBytes(const QByteArray& bytes) {
    ResultInStream in(bytes);
    ReportDataRecord r;
    auto block = [&](auto& b) {
        using B = std::remove_reference_t<decltype(b)>;
        QByteArray raw(B::kSize, '\0');
        if (!in.Bytes(raw.data(), B::kSize)) return false;
        BlockFromBytes(raw.constData(), b);
        return true;
    };
    if (!block(r.head)) return false;
    for (QString& s : r.patient.strings) {
        if (!in.Text(s)) return false;
    }
    RptPatientBlock& p = r.patient;
    if (!(in.Int(p.sex) && in.Int(p.birthYear) && in.Int(p.birthMonth) && in.Int(p.birthDay) && in.Int(p.age) &&
          in.Int(p.height) && in.Int(p.weight) && in.Double(p.bmi)))
        return false;
    if (!(block(r.summary) && block(r.breath) && block(r.eventSpO2) && block(r.pos) && block(r.spo2) &&
          block(r.desat) && block(r.pulse)))
        return false;
    *this = r;
    return true;
}

bool ReportDataRecord::SaveToFile(const QString& path) const { return WriteWholeFile(path, ToBytes()); }
