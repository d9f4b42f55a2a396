#include "results/report_result_writer.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "analysis/event_codes.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "results/result_cache_files.h"

namespace {

const QString kReport = QStringLiteral("Report");

double Trunc(double v) { return std::trunc(v); }

}  // namespace

int AhiClass(float ahi, int mild, int moderate, int severe) {
    if (ahi > static_cast<float>(severe)) return 3;
    if (ahi > static_cast<float>(moderate)) return 2;
    if (ahi > static_cast<float>(mild)) return 1;
    return 0;
}

int SpO2Class(int lowest, int mild, int moderate, int severe) {
    if (lowest < severe) return 3;
    if (lowest < moderate) return 2;
    if (lowest < mild) return 1;
    return 0;
}

CReportResultWriter::CReportResultWriter(ReportInputs inputs) : m_in(std::move(inputs)) {}

bool CReportResultWriter::LoadChannel(const QString& name, Channel* out) const {
    ChannelInfo info;
    if (m_in.settings) m_in.settings->GetChannelInfoByName(info, name);
    out->rate = info.Samples;
    out->samples.clear();
    QFile f(FindFileNoCase(m_in.caseFolder + QStringLiteral("flt"), name + QStringLiteral(".flt")));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A file shorter than the recording would count the night as shorter
    // than it was: left out, as a missing one is, and named.
    const int64_t whole = static_cast<int64_t>(std::max(0, out->rate)) * m_in.recordLengthSec * 2;
    if (f.size() < whole) {
        m_in.Tell(QStringLiteral("The channel file %1 is shorter than the recording (%2 of %3 bytes); its figures are "
                                 "left out.")
                      .arg(f.fileName())
                      .arg(f.size())
                      .arg(whole));
        return false;
    }
    const QByteArray bytes = f.readAll();
    out->samples.resize(static_cast<size_t>(bytes.size() / 2));
    for (size_t i = 0; i < out->samples.size(); ++i)
        out->samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[static_cast<qsizetype>(2 * i)]) |
                                               (static_cast<uint8_t>(bytes[static_cast<qsizetype>(2 * i + 1)]) << 8));
    return true;
}

const CReportResultWriter::Channel* CReportResultWriter::SpO2() {
    if (m_spo2State == 0) {
        m_spo2State = LoadChannel(QStringLiteral("SpO2"), &m_spo2) ? 1 : -1;
        if (m_spo2State < 0) m_in.Tell(LoadLangString(QStringLiteral("IDS_SPO2_READ_FAIL"), kReport));
    }
    return m_spo2State > 0 ? &m_spo2 : nullptr;
}

// Indices before the first or past the last sample are clamped; 0 without samples.
int CReportResultWriter::SampleAt(const Channel& c, int64_t index) const {
    if (c.samples.empty()) return 0;
    index = std::clamp<int64_t>(index, 0, static_cast<int64_t>(c.samples.size()) - 1);
    return c.samples[static_cast<size_t>(index)];
}

void CReportResultWriter::Write(const QString& name, const QByteArray& bytes) {
    const QString path = ResultFilePath(m_in.caseFolder, name);
    (WriteWholeFile(path, bytes) ? m_written : m_failed) << path;
}

// ---- patient ----

void CReportResultWriter::ComputePatientInfo(const CCaseRecord& record) {
    PatientInfoResult& p = m_record.PatientInfo;
    p.nAge = record.m_nAge;
    p.nHeight = record.m_nHeight;
    p.nWeight = record.m_nWeight;
    p.strName = record.m_strName;
    p.strPatientID = record.m_strPatientID;
    p.strHospitalNo = record.m_strHospitalNo;
    p.strBedNo = record.m_strBedNo;
    p.strSex = SexCodeToLangText(record.m_nSex);
    if (m_in.settings) p.strDepartment = m_in.settings->m_HospitalInfo.Department;
}

void CReportResultWriter::WritePatientInfo(const CCaseRecord& record) {
    ComputePatientInfo(record);
    ResultOutStream out;
    StreamOutPatientInfo(out, m_record.PatientInfo);
    Write(QStringLiteral("patientInf.res"), out.Data());
}

// The breaths inside the segments: the wave file's breath count, in the share
// of its per-second rates (r per minute in a second: r / 60 breaths) that lies
// inside them; a file without rates gives the segments' share of its time.
static int32_t BreathsInSegments(const QByteArray& wave, const std::vector<std::pair<int, int>>& segments, int64_t lengthMs) {
    const int32_t whole = GetInt32(wave.constData(), 4);
    const int64_t seconds = (wave.size() - 8) / 2;
    if (seconds <= 0) {
        if (lengthMs <= 0) return 0;
        const double share = std::min(1.0, static_cast<double>(SumOfPeriods(segments)) / static_cast<double>(lengthMs));
        return ClampToInt32(std::llround(whole * share));
    }
    const auto* rates = reinterpret_cast<const uchar*>(wave.constData() + 8);
    auto rate = [&](int64_t s) { return std::max(0, static_cast<int>(static_cast<int16_t>(rates[2 * s] | (rates[2 * s + 1] << 8)))); };
    double all = 0, inside = 0;
    for (int64_t s = 0; s < seconds; ++s) all += rate(s);
    for (const auto& seg : segments) {
        const int64_t from = std::max<int64_t>(0, seg.first / 1000);
        const int64_t to = std::min<int64_t>(seconds, (static_cast<int64_t>(seg.second) + 999) / 1000);
        for (int64_t s = from; s < to; ++s) {
            // The part of the second inside the segment.
            const int64_t lo = std::max<int64_t>(s * 1000, seg.first), hi = std::min<int64_t>((s + 1) * 1000, seg.second);
            inside += rate(s) * static_cast<double>(hi - lo) / 1000.0;
        }
    }
    return all > 0 ? ClampToInt32(std::llround(whole * std::min(1.0, inside / all))) : 0;
}

// ---- durations ----

void CReportResultWriter::ComputeDuration() {
    DurationResult& d = m_record.Duration;
    const QDateTime start = m_in.RecordStart();
    const QDateTime end = m_in.record ? m_in.record->m_tRecordEnd : QDateTime();
    const QString format = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    d.strRecordStart = start.toString(format);
    d.strRecordEnd = end.toString(format);
    d.strRecordLength = ReportLengthText(start.isValid() && end.isValid() ? start.secsTo(end) : 0);
    d.strReportDate = start.toString(QStringLiteral("yyyy/MM/dd"));
    d.strSleepStart = d.strRecordStart;
    d.strSleepEnd = d.strRecordEnd;
    if (m_in.codes) {
        EventRecord e;
        if (m_in.Count(m_in.codes->SleepBegin) > 0)
            d.strSleepStart = ReportTimeText(start, m_in.First(m_in.codes->SleepBegin, &e) ? e.End : 0, true);
        if (m_in.Count(m_in.codes->SleepEnd) > 0)
            d.strSleepEnd = ReportTimeText(start, m_in.First(m_in.codes->SleepEnd, &e) ? e.Begin : 0, true);
    }
    const int64_t sleepMs = SumOfPeriods(m_in.Periods(m_in.RecordLengthMs()));
    d.strSleepLength = ReportLengthText(static_cast<int64_t>(static_cast<double>(sleepMs) * 0.001 + 0.5));
}

void CReportResultWriter::WriteDurationResult() {
    ComputeDuration();
    ResultOutStream out;
    StreamOutDuration(out, m_record.Duration);
    Write(QStringLiteral("DurationTime.res"), out.Data());
}

// ---- SpO2 ----

bool CReportResultWriter::ComputeSpO2() {
    const Channel* loaded = SpO2();
    if (!loaded) return false;
    const Channel& spo2 = *loaded;
    SpO2Result& r = m_record.SpO2;
    const SpO2Params p = m_in.settings ? m_in.settings->m_SpO2Params : SpO2Params();
    const int sr = spo2.rate;
    const QDateTime start = m_in.RecordStart();
    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();

    // Desaturations inside the analysis segments only, as their time is.
    const std::vector<EventRecord> desats = m_in.Counted(codes.Desaturation);
    const int n = static_cast<int>(desats.size());
    r.nDesatCount = n;
    double sumIn = 0, sumNadir = 0;
    int64_t totalMs = 0;
    if (sr > 0 && !spo2.samples.empty()) {
        const int64_t last = static_cast<int64_t>(spo2.samples.size()) - 1;
        for (const EventRecord& e : desats) {
            // An index before the first or past the last sample is clamped.
            const int64_t b = std::clamp<int64_t>(static_cast<int64_t>(e.Begin) * sr / 1000, 0, last);
            const int64_t eIdx = std::clamp<int64_t>(static_cast<int64_t>(e.End) * sr / 1000, b, last);
            const int vb = SampleAt(spo2, b);
            // The event's nadir: its lowest valid sample, which may lie on its
            // last sample, so the end sample itself is part of the scan.
            int nadir = 256;
            for (int64_t i = b; i <= eIdx; ++i) {
                const int v = spo2.samples[static_cast<size_t>(i)];
                if (v >= p.MinSpO2 && v <= p.MaxSpO2) nadir = std::min(nadir, v);
            }
            if (vb > p.MaxSpO2 || nadir > p.MaxSpO2) continue;
            const int64_t ms = static_cast<int64_t>(e.End) - e.Begin;
            totalMs += ms;
            sumNadir += nadir;
            if (ms > r.nMaxDesatMs) {
                r.nMaxDesatMs = ClampToInt32(ms);
                r.strMaxDesatTime = ReportTimeText(start, e.Begin);
            }
            if (e.Param > r.nMaxDesatParam) {
                r.nMaxDesatParam = e.Param;
                r.strMaxParamTime = ReportTimeText(start, e.Begin);
            }
            if (nadir < 90) ++r.nDesatBelow90;
            if (nadir < 80) ++r.nDesatBelow80;
            for (int64_t i = b; i <= eIdx; ++i) sumIn += spo2.samples[static_cast<size_t>(i)];
        }
    }
    r.nDesatTotalMs = ClampToInt32(totalMs);
    if (n != 0) {
        r.nDesatSampleSumPerEvent = ClampToInt32(static_cast<int64_t>(Trunc(sumIn / n + 0.5)));
        r.nMeanDesatSec = ClampToInt32((totalMs / 1000) / n);
        r.nMeanDesatNadir = ClampToInt32(static_cast<int64_t>(Trunc(sumNadir / n + 0.5)));
    }
    int64_t s0 = 0;
    for (const EventRecord& e : m_in.Events(codes.S0)) s0 += static_cast<int64_t>(e.End) - e.Begin;
    r.nS0TotalMs = ClampToInt32(s0);

    const int64_t lengthMs =
        sr > 0 ? static_cast<int64_t>(Trunc(static_cast<double>(spo2.samples.size()) * 1000.0 / sr)) : 0;
    const auto periods = m_in.Periods(lengthMs);
    const int64_t validMs = SumOfPeriods(periods);
    int lowest = 256;
    int64_t sum = 0, count = 0, count90 = 0, count80 = 0;
    const int64_t size = static_cast<int64_t>(spo2.samples.size());
    for (const auto& period : periods) {
        if (sr <= 0) break;
        const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(period.first / 1000) * sr);
        const int64_t to = std::min<int64_t>(size, static_cast<int64_t>(period.second / 1000) * sr);
        for (int64_t i = from; i < to; ++i) {
            const int v = spo2.samples[static_cast<size_t>(i)];
            if (v < p.MinSpO2 || v > p.MaxSpO2) continue;
            sum += v;
            ++count;
            if (v < lowest) {
                lowest = v;
                r.strLowestSpO2Time = start.addSecs(static_cast<qint64>(Trunc(static_cast<double>(i) / sr + 0.5)))
                                          .toString(QStringLiteral("HH:mm:ss"));
            }
            if (v >= 0) ++r.anHistogram[static_cast<size_t>(std::min(v, 100))];
            if (v < 90) ++count90;
            if (v < 80) ++count80;
        }
    }
    // The time of every valid sample below the level, inside desaturations or not.
    if (sr > 0) {
        r.nMsBelow90 = ClampToInt32(static_cast<int64_t>(Trunc(count90 * 1000.0 / sr)));
        r.nMsBelow80 = ClampToInt32(static_cast<int64_t>(Trunc(count80 * 1000.0 / sr)));
    }
    r.fODI = validMs > 0 ? static_cast<float>(n * 3600.0 / (static_cast<double>(validMs) * 0.001)) : 0.0f;
    if (lowest > 100) {
        r.nLowestSpO2 = 0;
        r.nSpO2Class = 0;
    } else {
        r.nLowestSpO2 = lowest;
        r.nSpO2Class = SpO2Class(lowest, p.MildThres, p.ModerateThres, p.SevereThres);
    }
    r.nMeanSpO2 = ClampToInt32(sum / std::max<int64_t>(count, 1));
    double d = static_cast<double>(count) - static_cast<double>(totalMs) * sr * 0.001;
    if (d <= 1.0) d = 1.0;
    r.nBaselineSpO2 = ClampToInt32(static_cast<int64_t>(Trunc((static_cast<double>(sum) - sumIn) / d)));
    return true;
}

void CReportResultWriter::WriteSpO2Result() {
    if (!ComputeSpO2()) return;
    ResultOutStream out;
    StreamOutSpO2Result(out, m_record.SpO2);
    Write(QStringLiteral("Spo2.res"), out.Data());
}

// ---- breathing ----

bool CReportResultWriter::ComputeBreath() {
    const Channel* loaded = SpO2();
    if (!loaded) return false;
    const Channel& spo2 = *loaded;
    BreathResult& r = m_record.Breath;
    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();
    const FlowParams fp = m_in.settings ? m_in.settings->m_FlowParams : FlowParams();
    const int sr = spo2.rate;
    const QDateTime start = m_in.RecordStart();

    // Each apnea once, and only the events inside the analysis segments.
    const std::vector<EventRecord> apneas = m_in.Apneas().All();
    const std::vector<EventRecord> hypopneas = m_in.Counted(codes.Hypopnea);
    r.nApneaCount = static_cast<int32_t>(apneas.size());
    r.nHypopneaCount = static_cast<int32_t>(hypopneas.size());

    QFile wave(ResultFilePath(m_in.caseFolder, QStringLiteral("Flow.wave")));
    if (!wave.open(QIODevice::ReadOnly)) {
        m_in.Tell(LoadLangString(QStringLiteral("IDS_FLOW_READ_FAIL"), kReport));
        return false;
    }
    const QByteArray bytes = wave.readAll();

    const int64_t lengthMs =
        sr > 0 ? static_cast<int64_t>(Trunc(static_cast<double>(spo2.samples.size()) * 1000.0 / sr)) : 0;
    const auto periods = m_in.Periods(lengthMs);
    if (bytes.size() >= 8) r.nBreathCount = BreathsInSegments(bytes, periods, lengthMs);
    // One analysis time for every index and share of every output, the one
    // the report prints: the segments. Unusable airflow is an exception
    // stretch, which the segments already leave out.
    const int64_t validMs = SumOfPeriods(periods);
    // Breaths are per minute of readable airflow, as the airflow analysis
    // gives its mean rate: no breath is found inside an airflow artefact.
    const int64_t breathingMs = validMs - CoveredByEvents(periods, m_in.Events(codes.ArtefactFlow));
    if (breathingMs > 0)
        r.nBreathRate = ClampToInt32(static_cast<int64_t>(Trunc(r.nBreathCount * 60.0 / (breathingMs * 0.001) + 0.5)));
    if (validMs > 0) {
        const double s = static_cast<double>(validMs) * 0.001;
        r.fApneaIndex = static_cast<float>(r.nApneaCount * 3600.0 / s);
        r.fHypopneaIndex = static_cast<float>(r.nHypopneaCount * 3600.0 / s);
        r.fAHI = r.fApneaIndex + r.fHypopneaIndex;
    }
    r.nAHIClass = AhiClass(r.fAHI, fp.MildThres, fp.ModerateThres, fp.SevereThres);

    auto scan = [&](const std::vector<EventRecord>& list, int32_t* total, int32_t* longest, QString* when,
                    int32_t* minSpO2) {
        int64_t sum = 0;
        for (const EventRecord& e : list) {
            const int64_t ms = static_cast<int64_t>(e.End) - e.Begin;
            sum += ms;
            if (ms <= *longest) continue;
            *longest = ClampToInt32(ms);
            *when = ReportTimeText(start, e.Begin);
            const int64_t from = static_cast<int64_t>(Trunc(e.Begin * static_cast<double>(sr) * 0.001 + 0.5));
            const int64_t to = static_cast<int64_t>(Trunc(e.End * static_cast<double>(sr) * 0.001 + 0.5));
            int low = SampleAt(spo2, from);
            for (int64_t i = std::max<int64_t>(from, 0); i < std::min<int64_t>(to, static_cast<int64_t>(spo2.samples.size())); ++i)
                low = std::min<int>(low, spo2.samples[static_cast<size_t>(i)]);
            *minSpO2 = low;
        }
        *total = ClampToInt32(sum);
    };
    scan(apneas, &r.nApneaTotalMs, &r.nMaxApneaMs, &r.strMaxApneaTime, &r.nMaxApneaMinSpO2);
    scan(hypopneas, &r.nHypopneaTotalMs, &r.nMaxHypopneaMs, &r.strMaxHypopneaTime, &r.nMaxHypopneaMinSpO2);
    if (validMs > 0) {
        // The share of the analysis time the events cover inside it: never
        // above 100 %, with the two together at most the whole.
        const double apneaMs = static_cast<double>(CoveredByEvents(periods, apneas));
        const double hypopneaMs = std::min(static_cast<double>(CoveredByEvents(periods, hypopneas)),
                                           static_cast<double>(validMs) - apneaMs);
        r.fApneaPercent = static_cast<float>(apneaMs / static_cast<double>(validMs) * 100.0);
        r.fHypopneaPercent = static_cast<float>(std::max(0.0, hypopneaMs) / static_cast<double>(validMs) * 100.0);
    }
    return true;
}

void CReportResultWriter::WriteBreathResult() {
    if (!ComputeBreath()) return;
    ResultOutStream out;
    StreamOutBreathResult(out, m_record.Breath);
    Write(QStringLiteral("Flow.res"), out.Data());
}

// ---- pulse ----

void CReportResultWriter::ComputePulse() {
    PulseResult& r = m_record.Pulse;
    const EventMarkCodes codes = m_in.codes ? *m_in.codes : EventMarkCodes();
    const QDateTime start = m_in.RecordStart();
    // The figures of the recording's own pulse samples inside the segments,
    // outside artefacts and within the rates a heart beats at: the pulse
    // analysis' extremes can lie inside a movement artefact.
    Channel pulse;
    if (LoadChannel(QStringLiteral("Pulse"), &pulse) && pulse.rate > 0 && !pulse.samples.empty()) {
        const int64_t size = static_cast<int64_t>(pulse.samples.size());
        const auto periods = m_in.Periods(size * 1000 / pulse.rate);
        CleanPulseFilter clean(m_in.Events(codes.ArtefactFlow));
        int highest = -1, lowest = 1 << 30;
        int64_t highestMs = 0, lowestMs = 0, sum = 0, count = 0;
        for (const auto& period : periods) {
            const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(period.first) * pulse.rate / 1000);
            const int64_t to = std::min<int64_t>(size, static_cast<int64_t>(period.second) * pulse.rate / 1000);
            for (int64_t i = from; i < to; ++i) {
                const int v = pulse.samples[static_cast<size_t>(i)];
                const int64_t ms = i * 1000 / pulse.rate;
                if (!clean.Counts(ms, v)) continue;
                sum += v;
                ++count;
                if (v > highest) highest = v, highestMs = ms;
                if (v < lowest) lowest = v, lowestMs = ms;
            }
        }
        if (count > 0) {
            r.nMaxPulse = highest;
            r.strMaxPulseTime = ReportTimeText(start, highestMs);
            r.nMinPulse = lowest;
            r.strMinPulseTime = ReportTimeText(start, lowestMs);
            r.nAvgPulse = ClampToInt32(static_cast<int64_t>(std::llround(static_cast<double>(sum) / static_cast<double>(count))));
            m_pulseMaxMs = highestMs;
            m_pulseMinMs = lowestMs;
            return;
        }
    }
    EventRecord e;
    if (m_in.First(codes.MaxPulse, &e)) {
        r.nMaxPulse = e.Param;
        r.strMaxPulseTime = ReportTimeText(start, e.Begin);
        m_pulseMaxMs = e.Begin;
    }
    if (m_in.First(codes.MinPulse, &e)) {
        r.nMinPulse = e.Param;
        r.strMinPulseTime = ReportTimeText(start, e.Begin);
        m_pulseMinMs = e.Begin;
    }
    QFile avg(ResultFilePath(m_in.caseFolder, QStringLiteral("Pulse.avg")));
    if (avg.open(QIODevice::ReadOnly)) {
        const QByteArray b = avg.read(4);
        if (b.size() == 4) r.nAvgPulse = GetInt32(b.constData(), 0);
    }
}

void CReportResultWriter::WritePulseResult() {
    ComputePulse();
    ResultOutStream out;
    StreamOutPulseResult(out, m_record.Pulse);
    Write(QStringLiteral("Pulse.res"), out.Data());
}

// ---- heart-rate variability from the pulse-rate channel ----

void CReportResultWriter::ComputeExtra() {
    ReportExtraValues& x = m_record.Extra;
    x.Clear();
    Channel pulse;
    if (!LoadChannel(QStringLiteral("Pulse"), &pulse) || pulse.rate <= 0) return;
    const int64_t size = static_cast<int64_t>(pulse.samples.size());
    const auto periods = m_in.Periods(static_cast<int64_t>(Trunc(static_cast<double>(size) * 1000.0 / pulse.rate)));
    // One interval (ms) per second of plausible pulse rate; runs break at gaps.
    std::vector<double> nn;
    std::vector<double> fiveMinuteMeans;
    double diffSq = 0;
    int64_t diffs = 0;
    for (const auto& period : periods) {
        const int64_t firstSec = period.first / 1000, endSec = period.second / 1000;
        double previous = -1, blockSum = 0;
        int blockCount = 0;
        int64_t blockIndex = -1;
        for (int64_t s = firstSec; s < endSec; ++s) {
            const int64_t from = s * pulse.rate, to = std::min<int64_t>(size, from + pulse.rate);
            double sum = 0;
            int count = 0;
            for (int64_t i = from; i < to; ++i) {
                const int v = pulse.samples[static_cast<size_t>(i)];
                if (v >= 30 && v <= 250) {
                    sum += v;
                    ++count;
                }
            }
            if (count == 0) {
                previous = -1;
                continue;
            }
            const double interval = 60000.0 / (sum / count);
            nn.push_back(interval);
            if (previous > 0) {
                diffSq += (interval - previous) * (interval - previous);
                ++diffs;
            }
            previous = interval;
            if (s / 300 != blockIndex) {
                if (blockCount > 0) fiveMinuteMeans.push_back(blockSum / blockCount);
                blockIndex = s / 300;
                blockSum = 0;
                blockCount = 0;
            }
            blockSum += interval;
            ++blockCount;
        }
        if (blockCount > 0) fiveMinuteMeans.push_back(blockSum / blockCount);
    }
    auto deviation = [](const std::vector<double>& v) {
        if (v.size() < 2) return 0.0;
        double mean = 0;
        for (double a : v) mean += a;
        mean /= static_cast<double>(v.size());
        double sq = 0;
        for (double a : v) sq += (a - mean) * (a - mean);
        return std::sqrt(sq / static_cast<double>(v.size()));
    };
    x.dSDNN = deviation(nn);
    x.dSDANN = deviation(fiveMinuteMeans);
    x.dRMSSD = diffs > 0 ? std::sqrt(diffSq / static_cast<double>(diffs)) : 0.0;
}

void CReportResultWriter::WritePlethResult() {
    ComputeExtra();
    ResultOutStream out;
    StreamOutPlethResult(out, m_record.Extra);
    Write(QStringLiteral("Pleth.res"), out.Data());
}
