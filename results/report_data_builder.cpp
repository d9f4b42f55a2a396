#include "results/report_data_builder.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "app/analysis_params.h"
#include "analysis/event_codes.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "platform/fs/file_mapping.h"

namespace {

struct Accumulator {
    int64_t count = 0;
    double sum = 0, squares = 0, lowest = 255.0, highest = -255.0;
    int64_t lowestAt = 0, highestAt = 0;
    void Add(double v, int64_t at = 0) {
        ++count;
        sum += v;
        squares += v * v;
        if (v < lowest) lowest = v, lowestAt = at;
        if (v > highest) highest = v, highestAt = at;
    }
    PulseStatRecord Result() const {
        PulseStatRecord r;
        const double n = static_cast<double>(std::max<int64_t>(count, 1));
        r.mean = sum / n;
        // Rounding can make the variance slightly negative.
        r.deviation = std::sqrt(std::max(0.0, squares / n - r.mean * r.mean));
        r.lowest = lowest == 255.0 ? 0.0 : lowest;
        r.highest = highest == -255.0 ? 0.0 : highest;
        return r;
    }
};

// Sample index of a time by whole milliseconds times the rate, in 64 bits.
int64_t IndexOf(int64_t ms, int rate) { return ms * rate / 1000; }

constexpr int kBandLow[8] = {98, 95, 90, 80, 70, 60, 50, 0};
constexpr int kBandHigh[8] = {100, 97, 94, 89, 79, 69, 59, 49};

}  // namespace

int PositionCounter(int code) { return (code >= 0 && code <= 6) ? code : -1; }

CReportDataBuilder::CReportDataBuilder(ReportInputs inputs) : m_in(std::move(inputs)) {
    m_pos = MapChannel(QStringLiteral("Pos"));
    // QEL310 recordings label the channel in full.
    if (!m_pos.data) m_pos = MapChannel(QStringLiteral("Position"));
    m_pulse = MapChannel(QStringLiteral("Pulse"));
    m_spo2 = MapChannel(QStringLiteral("SpO2"));
    GetAnalysisTimeMs();
}

CReportDataBuilder::~CReportDataBuilder() {
    UnmapView(m_pos.data);
    UnmapView(m_pulse.data);
    UnmapView(m_spo2.data);
}

CReportDataBuilder::View CReportDataBuilder::MapChannel(const QString& name) {
    ChannelInfo info;
    info.ID = 0;
    info.Samples = 0;
    if (m_in.settings) m_in.settings->GetChannelInfoByName(info, name);
    View v;
    if (info.ID == 0) return v;
    const void* view = MapView(info.ID);
    if (!view) return v;
    v.data = static_cast<const uint16_t*>(view);
    v.count = static_cast<int64_t>(platform::ViewSize(view) / 2);
    v.rate = std::max(0, info.Samples);
    return v;
}

void CReportDataBuilder::RefillSegments() { m_segments = m_in.Periods(m_in.RecordLengthMs()); }

int CReportDataBuilder::GetAnalysisTimeMs() {
    if (m_nAnalysisTimeMs != 0) return m_nAnalysisTimeMs;
    RefillSegments();
    m_nAnalysisTimeMs = ClampToInt32(SumOfPeriods(m_segments));
    return m_nAnalysisTimeMs;
}

double CReportDataBuilder::PerHour(double count) const {
    return m_nAnalysisTimeMs > 0 ? count * 3600000.0 / m_nAnalysisTimeMs : 0.0;
}

int CReportDataBuilder::PositionAtSample(int64_t s, int rate) const {
    if (!m_pos.data || rate <= 0) return -1;
    return PositionCounter(m_pos.Code(static_cast<int64_t>(m_pos.rate) * s / rate));
}

void CReportDataBuilder::Compute(const CCaseRecord& record) {
    m_apneas = m_in.Apneas();
    m_hypopneas = m_in.Counted(m_in.codes ? m_in.codes->Hypopnea : EventMarkCodes().Hypopnea);
    FillSleepTimes();
    FillPatientInfo(record);
    ComputePulseStats();
    ComputeSpO2Stats();
    ComputeBreathStats();
    ComputeEventSpO2Table();
    ComputePositionStats();
    ComputeSummary();
}

bool CReportDataBuilder::WriteResultFile(QString path) const { return m_record.SaveToFile(path); }

void CReportDataBuilder::FillSleepTimes() {
    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();
    EventRecord e;
    const int64_t startMs = m_in.First(codes.SleepBegin, &e) ? e.End : 0;
    const int64_t endMs = m_in.First(codes.SleepEnd, &e) ? e.Begin : m_in.RecordLengthMs();
    const int64_t startSec = static_cast<int64_t>(static_cast<double>(startMs) * 0.001 + 0.5);
    const int64_t endSec = static_cast<int64_t>(static_cast<double>(endMs) * 0.001 + 0.5);
    const QDateTime origin = m_in.RecordStart();
    const QDateTime a = origin.addSecs(startSec), b = origin.addSecs(endSec);
    RptHeadBlock& h = m_record.head;
    if (a.isValid()) h.start = {a.date().year(), a.date().month(), a.date().day(), a.time().hour(), a.time().minute(), a.time().second()};
    if (b.isValid()) h.end = {b.date().year(), b.date().month(), b.date().day(), b.time().hour(), b.time().minute(), b.time().second()};
    const int64_t span = std::max<int64_t>(0, endSec - startSec);
    h.durationHours = static_cast<int32_t>((span / 3600) % 24);
    h.durationMinutes = static_cast<int32_t>((span / 60) % 60);
    h.durationSeconds = static_cast<int32_t>(span % 60);
    RefillSegments();
}

void CReportDataBuilder::FillPatientInfo(const CCaseRecord& record) {
    RptPatientBlock& p = m_record.patient;
    p.strings[0] = record.m_strName;
    p.strings[1] = record.m_strPatientID;
    p.strings[7] = record.m_strDiagnosePhysician;
    p.strings[8] = record.m_strRecordPhysician;
    p.sex = record.m_nSex;
    // A card without a birth date leaves the recording's (or the import's)
    // day in the record: no one is born on the night of their sleep study.
    QDate birth = record.m_tBirthDate.date();
    const QDate night = record.m_tRecordStart.date();
    if (birth.isValid() && night.isValid() && birth >= night) birth = QDate();
    p.birthYear = birth.isValid() ? birth.year() : 0;
    p.birthMonth = birth.isValid() ? birth.month() : 0;
    p.birthDay = birth.isValid() ? birth.day() : 0;
    p.age = record.m_nAge;
    p.height = record.m_nHeight;
    p.weight = record.m_nWeight;
    p.bmi = ComputeBmi(static_cast<float>(record.m_nHeight), static_cast<float>(record.m_nWeight));
}

void CReportDataBuilder::ComputePulseStats() {
    RefillSegments();
    Accumulator all, pos1, other;
    // Artefact stretches hold no pulse: a movement makes the rate jump.
    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();
    CleanPulseFilter clean(m_in.Events(codes.ArtefactFlow));
    if (m_pulse.data && m_pulse.rate > 0) {
        for (const auto& s : m_segments) {
            const int64_t from = std::max<int64_t>(0, IndexOf(s.first, m_pulse.rate));
            const int64_t to = std::min<int64_t>(m_pulse.count, IndexOf(s.second, m_pulse.rate));
            for (int64_t i = from; i < to; ++i) {
                const uint16_t v = m_pulse.data[i];
                if (v & 0xF000) continue;  // any of the top four bits: invalid
                const int64_t ms = i * 1000 / m_pulse.rate;
                if (!clean.Counts(ms, v)) continue;
                all.Add(v, ms);
                const int code = PositionAtSample(i, m_pulse.rate);
                if (code == 1)
                    pos1.Add(v);
                else if (code >= 0)
                    other.Add(v);
            }
        }
    }
    m_record.pulse.rec = {all.Result(), pos1.Result(), other.Result()};
}

void CReportDataBuilder::ComputeSpO2Stats() {
    // 101 values by position column 0..6, column 7 for an unknown position.
    std::array<std::array<int64_t, 8>, 101> histogram{};
    int64_t n = 0;
    double sum = 0, lowest = 255.0;
    const SpO2Params p = m_in.settings ? m_in.settings->m_SpO2Params : SpO2Params();
    const int rate = m_spo2.rate;
    if (m_spo2.data && rate > 0) {
        for (const auto& s : m_segments) {
            const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(s.first / 1000) * rate);
            const int64_t to = std::min<int64_t>(m_spo2.count, static_cast<int64_t>(s.second / 1000) * rate);
            for (int64_t i = from; i < to; ++i) {
                const uint16_t raw = m_spo2.data[i];
                const int v = raw & 0xFF;
                if ((raw >> 8) != 0 || v > p.MaxSpO2 || v < p.MinSpO2 || v > 100) continue;
                const int code = PositionAtSample(i, rate);
                ++histogram[static_cast<size_t>(v)][static_cast<size_t>(code < 0 ? 7 : code)];
                ++n;
                sum += v;
                if (v < lowest) lowest = v;
            }
        }
    }
    SpO2StatBlock& b = m_record.spo2;
    b.mean = sum / static_cast<double>(std::max<int64_t>(n, 1));
    b.lowest = lowest;
    const double perMinute = rate > 0 ? rate * 60.0 : 0.0;
    auto minutes = [&](int64_t count) { return perMinute > 0 ? static_cast<double>(count) / perMinute : 0.0; };
    auto below = [&](int t, double* mins, double* share) {
        int64_t count = 0;
        // Every valid sample counts, whatever position it was recorded in.
        for (int v = 0; v < t; ++v)
            for (int c = 0; c < 8; ++c) count += histogram[static_cast<size_t>(v)][static_cast<size_t>(c)];
        *share = static_cast<double>(count) * 100.0 / static_cast<double>(std::max<int64_t>(n, 1));
        *mins = minutes(count);
    };
    below(90, &b.minutesBelow90, &b.shareBelow90);
    below(80, &b.minutesBelow80, &b.shareBelow80);
    below(70, &b.minutesBelow70, &b.shareBelow70);
    auto bandCount = [&](int band, std::initializer_list<int> columns) {
        int64_t count = 0;
        for (int v = kBandLow[band]; v <= kBandHigh[band]; ++v)
            for (int c : columns) count += histogram[static_cast<size_t>(v)][static_cast<size_t>(c)];
        return count;
    };
    for (int i = 0; i < 8; ++i) {
        SpO2BandRecord& r = b.bands[static_cast<size_t>(i)];
        r.pos1 += minutes(bandCount(i, {1}));
        r.other += minutes(bandCount(i, {0, 2, 3, 4, 5}));
        r.pos6 += minutes(bandCount(i, {6}));
    }
    for (int i = 7; i >= 0; --i) {
        SpO2BandRecord& r = b.bands[static_cast<size_t>(i)];
        const SpO2BandRecord* lower = i < 7 ? &b.bands[static_cast<size_t>(i + 1)] : nullptr;
        r.pos1Cum = r.pos1 + (lower ? lower->pos1Cum : 0.0);
        r.otherCum = r.other + (lower ? lower->otherCum : 0.0);
        r.pos6Cum = r.pos6 + (lower ? lower->pos6Cum : 0.0);
    }
    for (int band = 0; band < 5; ++band)
        for (int c = 0; c < 8; ++c) m_lowBandMinutes[static_cast<size_t>(band)][static_cast<size_t>(c)] = minutes(bandCount(band + 3, {c}));
    m_record.summary.meanSpO2 = b.mean;

    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();
    const std::vector<EventRecord> desats = m_in.Counted(codes.Desaturation);
    DesatStatBlock& d = m_record.desat;
    for (const EventRecord& e : desats) {
        ++d.depth[0].count;
        const int bucket = e.Param < 5 ? 1 : e.Param < 10 ? 2 : e.Param < 20 ? 3 : 4;
        ++d.depth[static_cast<size_t>(bucket)].count;
        if (!m_spo2.data || m_spo2.count == 0 || rate <= 0) continue;
        // The level of the event's nadir, its lowest valid sample.
        const int64_t from = std::clamp<int64_t>(IndexOf(e.Begin, rate), 0, m_spo2.count - 1);
        const int64_t to = std::clamp<int64_t>(IndexOf(e.End, rate), from, m_spo2.count - 1);
        int nadir = 256;
        for (int64_t i = from; i <= to; ++i) {
            const uint16_t raw = m_spo2.data[i];
            const int v = raw & 0xFF;
            if ((raw >> 8) == 0 && v >= p.MinSpO2 && v <= p.MaxSpO2) nadir = std::min(nadir, v);
        }
        if (nadir > 100) continue;
        const int levels[5] = {90, 85, 80, 70, 60};
        for (int k = 0; k < 5; ++k)
            if (nadir < levels[k]) ++d.level[static_cast<size_t>(k)].count;
    }
    int32_t cumulative = 0;
    for (int i = 4; i >= 1; --i) {
        DesatDepthRecord& r = d.depth[static_cast<size_t>(i)];
        cumulative += r.count;
        r.cumulative = cumulative;
    }
    d.depth[0].cumulative = d.depth[1].cumulative;
    for (DesatDepthRecord& r : d.depth) {
        r.perHour = PerHour(r.count);
        r.cumulativePerHour = PerHour(r.cumulative);
    }
    for (DesatLevelRecord& r : d.level) r.perHour = PerHour(r.count);
    m_record.summary.desatEvents = static_cast<int32_t>(desats.size());
    m_record.summary.desatPerHour = PerHour(static_cast<double>(desats.size()));
}

void CReportDataBuilder::ComputeBreathStats() {
    BreathStatBlock& b = m_record.breath;
    // Records 1..4 by type; apneas of no type count in record 0 only.
    std::array<double, 6> total{};
    auto add = [&](size_t rec, const EventRecord& e) {
        BreathStatRecord& r = b.rec[rec];
        ++r.count;
        const double sec = (static_cast<double>(e.End) - e.Begin) * 0.001;
        if (sec > r.longestSec) r.longestSec = sec;
        total[rec] += sec;
        const int code = PositionOfEvent(e);
        if (code == 1)
            ++r.inPos1;
        else
            ++r.inOther;
        ++m_breathByPosition[rec][static_cast<size_t>(code)];
    };
    for (size_t k = 0; k < 3; ++k)
        for (const EventRecord& e : m_apneas.byKind[k]) add(k + 1, e);
    for (const EventRecord& e : m_apneas.byKind[CountedApneas::Untyped]) add(0, e);
    for (const EventRecord& e : m_hypopneas) add(4, e);
    BreathStatRecord& apneas = b.rec[0];
    BreathStatRecord& all = b.rec[5];
    apneas.count += b.rec[1].count + b.rec[2].count + b.rec[3].count;
    all.count = apneas.count + b.rec[4].count;
    total[0] += total[1] + total[2] + total[3];
    total[5] = total[0] + total[4];
    apneas.longestSec = std::max({apneas.longestSec, b.rec[1].longestSec, b.rec[2].longestSec, b.rec[3].longestSec});
    all.longestSec = std::max(apneas.longestSec, b.rec[4].longestSec);
    apneas.inPos1 += b.rec[1].inPos1 + b.rec[2].inPos1 + b.rec[3].inPos1;
    apneas.inOther += b.rec[1].inOther + b.rec[2].inOther + b.rec[3].inOther;
    all.inPos1 = apneas.inPos1 + b.rec[4].inPos1;
    all.inOther = apneas.inOther + b.rec[4].inOther;
    for (size_t c = 0; c < 7; ++c) {
        m_breathByPosition[0][c] += m_breathByPosition[1][c] + m_breathByPosition[2][c] + m_breathByPosition[3][c];
        m_breathByPosition[5][c] = m_breathByPosition[0][c] + m_breathByPosition[4][c];
    }
    for (size_t i = 0; i < 6; ++i) {
        BreathStatRecord& r = b.rec[i];
        if (i < 5) r.share = r.count * 100.0 / std::max(all.count, 1);
        r.perHour = PerHour(r.count);
        r.meanSec = total[i] / std::max(r.count, 1);
    }

    // The breathing source chosen in the airflow parameters.
    const int source = m_in.settings ? m_in.settings->m_FlowParams.RRSourceSig : 0;
    const QString name = source == 1 ? QStringLiteral("Abdom.wave") : source == 2 ? QStringLiteral("Thorax.wave") : QStringLiteral("Flow.wave");
    QFile wave(ResultFilePath(m_in.caseFolder, name));
    if (!wave.open(QIODevice::ReadOnly)) {
        m_in.Tell(LoadLangString(QStringLiteral("IDS_FLOW_READ_FAIL"), QStringLiteral("Report")));
        return;
    }
    const QByteArray word = wave.read(4);
    if (word.size() == 4) b.breathingWord = GetInt32(word.constData(), 0);
}

void CReportDataBuilder::ComputeEventSpO2Table() {
    FlowParams flow = m_in.settings ? m_in.settings->m_FlowParams : FlowParams();
    // The stored parameters, as the analyses last read them.
    const QString path = !flow.Path.isEmpty() ? flow.Path : g_strConfigPath;
    if (!path.isEmpty()) {
        FlowParams stored;
        if (stored.LoadParams(path)) flow = stored;
    }
    EventSpO2Block& b = m_record.eventSpO2;
    if (flow.RelateSpO2 == 0) return;
    b.filled = 1;
    for (int k = 0; k < 4; ++k) {
        for (const EventRecord& e : k < 3 ? m_apneas.byKind[static_cast<size_t>(k)] : m_hypopneas) {
            if (e.Flag == 0) continue;
            const int p = e.Param;
            const int row = (p >= 91 && p <= 100) ? 0 : (p >= 81 && p <= 90) ? 1 : (p >= 71 && p <= 80) ? 2
                          : (p >= 61 && p <= 70) ? 3 : (p >= 51 && p <= 60) ? 4 : (p >= 1 && p <= 50) ? 5 : -1;
            if (row >= 0) ++b.counts[static_cast<size_t>(row)][static_cast<size_t>(k + 1)];
            ++b.counts[6][static_cast<size_t>(k + 1)];
        }
    }
    for (auto& row : b.counts) {
        row[0] = row[1] + row[2] + row[3];
        row[5] = row[0] + row[4];
    }
}

void CReportDataBuilder::ComputePositionStats() {
    if (!m_pos.data || m_pos.rate <= 0) return;
    std::array<int64_t, 7> counts{};
    int64_t total = 0;
    int32_t changes = 0;
    for (const auto& s : m_segments) {
        const int64_t from = std::max<int64_t>(0, IndexOf(s.first, m_pos.rate));
        const int64_t to = std::min<int64_t>(m_pos.count, IndexOf(s.second, m_pos.rate));
        int previous = -1;
        for (int64_t i = from; i < to; ++i) {
            const int c = PositionCounter(m_pos.data[i]);
            if (c < 0) continue;
            ++counts[static_cast<size_t>(c)];
            ++total;
            if (previous >= 0 && c != previous) ++changes;
            previous = c;
        }
    }
    m_positionChanges = changes;
    const double perMinute = m_pos.rate * 60.0;
    for (size_t c = 0; c < 7; ++c) m_minutesByPosition[c] = static_cast<double>(counts[c]) / perMinute;
    PosStatBlock& b = m_record.pos;
    const std::vector<std::vector<int>> recordCodes = {{1}, {4}, {2}, {3}, {6}, {0, 5}};
    m_eventsByPosition = {};
    for (const EventRecord& e : m_apneas.All()) m_eventsByPosition[static_cast<size_t>(PositionOfEvent(e))] += 1;
    for (const EventRecord& e : m_hypopneas) m_eventsByPosition[static_cast<size_t>(PositionOfEvent(e))] += 1;
    double sumMinutes = 0;
    for (size_t r = 0; r < recordCodes.size(); ++r) {
        int64_t count = 0;
        double events = 0;
        for (int c : recordCodes[r]) {
            count += counts[static_cast<size_t>(c)];
            events += m_eventsByPosition[static_cast<size_t>(c)];
        }
        PosStatRecord& rec = b.rec[r];
        rec.minutes = static_cast<double>(count) / perMinute;
        rec.share = total > 0 ? static_cast<double>(count) * 100.0 / static_cast<double>(total) : 0.0;
        rec.perHour = rec.minutes > 0 ? events * 60.0 / rec.minutes : 0.0;
        sumMinutes += rec.minutes;
    }
    b.rec[7].minutes = sumMinutes;
    b.rec[7].share = total > 0 ? 100.0 : 0.0;
    // The "All" row's events per hour is the AHI, over the one analysis time.
    b.rec[7].perHour = PerHour(static_cast<double>(m_apneas.Count()) + static_cast<double>(m_hypopneas.size()));
}

int CReportDataBuilder::MostFrequentPosition(const std::array<int64_t, 7>& counts) {
    int best = 0;
    for (int c = 1; c < 7; ++c)
        if (counts[static_cast<size_t>(c)] > counts[static_cast<size_t>(best)]) best = c;
    return best;
}

int CReportDataBuilder::PositionOfEvent(const EventRecord& e) const {
    std::array<int64_t, 7> counts{};
    if (m_pos.data && m_pos.rate > 0) {
        const int64_t from = IndexOf(e.Begin, m_pos.rate);
        const int64_t n = IndexOf(static_cast<int64_t>(e.End) - e.Begin, m_pos.rate);
        for (int64_t i = std::max<int64_t>(0, from); i < std::min<int64_t>(m_pos.count, from + n); ++i) {
            const int c = PositionCounter(m_pos.data[i]);
            if (c >= 0) ++counts[static_cast<size_t>(c)];
        }
    }
    return MostFrequentPosition(counts);
}

void CReportDataBuilder::ComputeSummary() {
    SummaryStatBlock& s = m_record.summary;
    const PosStatBlock& pos = m_record.pos;
    const double minutes = m_nAnalysisTimeMs / 60000.0;
    s.analysisMinutes = minutes;
    s.respEvents = m_apneas.Count() + static_cast<int32_t>(m_hypopneas.size());
    s.respPerHour = minutes > 0 ? s.respEvents * 60.0 / minutes : 0.0;
    s.respEventsPos1 = static_cast<int32_t>(m_eventsByPosition[1]);
    s.respPerHourPos1 = pos.rec[0].minutes > 0 ? s.respEventsPos1 * 60.0 / pos.rec[0].minutes : 0.0;
    double other = m_eventsByPosition[0];
    for (size_t c = 2; c < 7; ++c) other += m_eventsByPosition[c];
    s.respEventsOther = static_cast<int32_t>(other);
    double otherMinutes = 0;
    for (size_t r = 1; r <= 5; ++r) otherMinutes += pos.rec[r].minutes;
    s.respPerHourOther = otherMinutes > 0 ? s.respEventsOther * 60.0 / otherMinutes : 0.0;
    auto share = [&](double m) { return minutes > 0 ? m * 100.0 / minutes : 0.0; };
    s.minutesPos1 = pos.rec[0].minutes;
    s.sharePos1 = share(s.minutesPos1);
    s.minutesOther = minutes - s.minutesPos1;
    s.shareOther = share(s.minutesOther);
    s.minutesPos6 = pos.rec[4].minutes;
    s.sharePos6 = share(s.minutesPos6);
}
