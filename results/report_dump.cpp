#include "results/report_dump.h"

#include <QFileInfo>
#include <QJsonArray>

#include "results/report_data_record.h"
#include "results/result_cache_files.h"

namespace {

QJsonArray Ints(const int32_t* v, size_t n) {
    QJsonArray a;
    for (size_t i = 0; i < n; ++i) a.append(v[i]);
    return a;
}

// The record read by its stream-in, when the bytes hold exactly one.
template <typename R>
bool ReadExact(const QByteArray& bytes, R* r, ResultInStream& (*streamIn)(ResultInStream&, R&)) {
    ResultInStream in(bytes);
    streamIn(in, *r);
    return in.Ok() && in.Left() == 0;
}

QJsonObject Json(const PatientInfoResult& r) {
    return {{"strCaption", r.strCaption},       {"strName", r.strName},     {"strSex", r.strSex},
            {"strPatientID", r.strPatientID},   {"strDepartment", r.strDepartment},
            {"strHospitalNo", r.strHospitalNo}, {"strBedNo", r.strBedNo},   {"nAge", r.nAge},
            {"nHeight", r.nHeight},             {"nWeight", r.nWeight}};
}

QJsonObject Json(const DurationResult& r) {
    return {{"strCaption", r.strCaption},       {"strReportDate", r.strReportDate}, {"strRecordStart", r.strRecordStart},
            {"strRecordEnd", r.strRecordEnd},   {"strRecordLength", r.strRecordLength},
            {"strSleepStart", r.strSleepStart}, {"strSleepEnd", r.strSleepEnd},     {"strSleepLength", r.strSleepLength}};
}

QJsonObject Json(const BreathResult& r) {
    return {{"strCaption", r.strCaption},
            {"fAHI", r.fAHI},
            {"nAHIClass", r.nAHIClass},
            {"nMaxApneaMs", r.nMaxApneaMs},
            {"strMaxApneaTime", r.strMaxApneaTime},
            {"nMaxApneaMinSpO2", r.nMaxApneaMinSpO2},
            {"nMaxHypopneaMs", r.nMaxHypopneaMs},
            {"strMaxHypopneaTime", r.strMaxHypopneaTime},
            {"nMaxHypopneaMinSpO2", r.nMaxHypopneaMinSpO2},
            {"nApneaCount", r.nApneaCount},
            {"nApneaTotalMs", r.nApneaTotalMs},
            {"fApneaPercent", r.fApneaPercent},
            {"fApneaIndex", r.fApneaIndex},
            {"nHypopneaCount", r.nHypopneaCount},
            {"nHypopneaTotalMs", r.nHypopneaTotalMs},
            {"fHypopneaPercent", r.fHypopneaPercent},
            {"fHypopneaIndex", r.fHypopneaIndex},
            {"nBreathCount", r.nBreathCount},
            {"nBreathRate", r.nBreathRate}};
}

QJsonObject Json(const SpO2Result& r) {
    return {{"strCaption", r.strCaption},
            {"nDesatCount", r.nDesatCount},
            {"fODI", r.fODI},
            {"nSpO2Class", r.nSpO2Class},
            {"nLowestSpO2", r.nLowestSpO2},
            {"nBaselineSpO2", r.nBaselineSpO2},
            {"nMeanSpO2", r.nMeanSpO2},
            {"nDesatBelow90", r.nDesatBelow90},
            {"nDesatBelow80", r.nDesatBelow80},
            {"nMaxDesatParam", r.nMaxDesatParam},
            {"nDesatSampleSumPerEvent", r.nDesatSampleSumPerEvent},
            {"nMaxDesatMs", r.nMaxDesatMs},
            {"nMeanDesatNadir", r.nMeanDesatNadir},
            {"nSpare", r.nSpare},
            {"anHistogram", Ints(r.anHistogram.data(), r.anHistogram.size())},
            {"nDesatTotalMs", r.nDesatTotalMs},
            {"nMeanDesatSec", r.nMeanDesatSec},
            {"nMsBelow90", r.nMsBelow90},
            {"nMsBelow80", r.nMsBelow80},
            {"nS0TotalMs", r.nS0TotalMs},
            {"strMaxDesatTime", r.strMaxDesatTime},
            {"strLowestSpO2Time", r.strLowestSpO2Time},
            {"strMaxParamTime", r.strMaxParamTime}};
}

QJsonObject Json(const PulseResult& r) {
    return {{"strCaption", r.strCaption}, {"nMaxPulse", r.nMaxPulse},         {"strMaxPulseTime", r.strMaxPulseTime},
            {"nMinPulse", r.nMinPulse},   {"strMinPulseTime", r.strMinPulseTime}, {"nAvgPulse", r.nAvgPulse}};
}

QJsonObject Json(const ReportExtraValues& r) { return {{"dRMSSD", r.dRMSSD}, {"dSDANN", r.dSDANN}, {"dSDNN", r.dSDNN}}; }

QJsonObject Json(const QelPatientInfo& r) {
    return {{"nAge", r.nAge},           {"strHeight", r.strHeight},     {"strCaseID", r.strCaseID},
            {"strName", r.strName},     {"strRecordStart", r.strRecordStart}, {"strRecordEnd", r.strRecordEnd},
            {"strTotalTime", r.strTotalTime}, {"strSex", r.strSex},       {"strField42", r.strField42},
            {"strField43", r.strField43}, {"strField61682", r.strField61682}, {"strWeight", r.strWeight}};
}

QJsonObject Json(const QelBreathResult& r) {
    QJsonObject o;
    for (size_t f = 1; f <= 53; ++f) {
        const QString key = QStringLiteral("field%1").arg(f);
        switch (QelBreathResult::Kind(static_cast<int>(f))) {
            case 'd': o[key] = r.d[f]; break;
            case 't': o[key] = r.s[f]; break;
            default: o[key] = r.n[f]; break;
        }
    }
    return o;
}

QJsonObject Json(const QelSpO2Result& r) {
    QJsonArray texts;
    for (const QString& s : r.s) texts.append(s);
    return {{"integer1", r.n[0]}, {"integer2", r.n[1]}, {"integer3", r.n[2]}, {"integer4", r.n[3]},
            {"double", r.dODI},   {"texts", texts}};
}

QJsonObject Json(const QelPulseResult& r) {
    return {{"nMaxPulse", r.nMaxPulse}, {"strMaxPulseTime", r.strMaxPulseTime}, {"nMinPulse", r.nMinPulse},
            {"strMinPulseTime", r.strMinPulseTime}, {"nAvgPulse", r.nAvgPulse}};
}

QJsonObject Json(const RptHeadBlock& b) {
    return {{"sleepStart", Ints(b.start.data(), 6)},
            {"sleepEnd", Ints(b.end.data(), 6)},
            {"durationHours", b.durationHours},
            {"durationMinutes", b.durationMinutes},
            {"durationSeconds", b.durationSeconds}};
}

QJsonObject Json(const RptPatientBlock& b) {
    QJsonArray s;
    for (const QString& t : b.strings) s.append(t);
    return {{"strings", s},         {"sex", b.sex}, {"birthYear", b.birthYear}, {"birthMonth", b.birthMonth},
            {"birthDay", b.birthDay}, {"age", b.age}, {"height", b.height},       {"weight", b.weight},
            {"bmi", b.bmi}};
}

QJsonObject Json(const SummaryStatBlock& b) {
    return {{"analysisMinutes", b.analysisMinutes}, {"respEvents", b.respEvents},
            {"respPerHour", b.respPerHour},         {"respEventsPos1", b.respEventsPos1},
            {"respPerHourPos1", b.respPerHourPos1}, {"respEventsOther", b.respEventsOther},
            {"respPerHourOther", b.respPerHourOther}, {"minutesPos1", b.minutesPos1},
            {"sharePos1", b.sharePos1},             {"minutesOther", b.minutesOther},
            {"shareOther", b.shareOther},           {"minutesPos6", b.minutesPos6},
            {"sharePos6", b.sharePos6},             {"meanSpO2", b.meanSpO2},
            {"desatEvents", b.desatEvents},         {"desatPerHour", b.desatPerHour}};
}

QJsonObject Json(const BreathStatBlock& b) {
    static const char* const names[6] = {"apneas", "OSA", "CSA", "MSA", "Hypopnea", "all"};
    QJsonObject o;
    for (size_t i = 0; i < 6; ++i) {
        const BreathStatRecord& r = b.rec[i];
        o[QLatin1String(names[i])] = QJsonObject{{"count", r.count},         {"share", r.share},
                                                 {"perHour", r.perHour},     {"inPos1", r.inPos1},
                                                 {"inPos2346", Ints(r.inPos.data(), 4)}, {"inOther", r.inOther},
                                                 {"meanSec", r.meanSec},     {"longestSec", r.longestSec}};
    }
    o["breathingWord"] = b.breathingWord;
    return o;
}

QJsonObject Json(const EventSpO2Block& b) {
    QJsonArray rows;
    for (const auto& row : b.counts) rows.append(Ints(row.data(), row.size()));
    return {{"filled", b.filled}, {"counts", rows}};
}

QJsonObject Json(const PosStatBlock& b) {
    QJsonArray recs;
    for (const PosStatRecord& r : b.rec)
        recs.append(QJsonObject{{"minutes", r.minutes}, {"share", r.share}, {"perHour", r.perHour}});
    return {{"records", recs}, {"positionChanges", b.positionChanges}, {"changesPerHour", b.changesPerHour}};
}

QJsonObject Json(const SpO2StatBlock& b) {
    QJsonArray bands;
    for (const SpO2BandRecord& r : b.bands)
        bands.append(QJsonObject{{"pos1", r.pos1}, {"pos1Cum", r.pos1Cum}, {"other", r.other},
                                 {"otherCum", r.otherCum}, {"pos6", r.pos6}, {"pos6Cum", r.pos6Cum}});
    return {{"mean", b.mean},
            {"lowest", b.lowest},
            {"minutesBelow90", b.minutesBelow90},
            {"shareBelow90", b.shareBelow90},
            {"minutesBelow80", b.minutesBelow80},
            {"shareBelow80", b.shareBelow80},
            {"minutesBelow70", b.minutesBelow70},
            {"shareBelow70", b.shareBelow70},
            {"bands", bands}};
}

QJsonObject Json(const DesatStatBlock& b) {
    QJsonArray depth, level;
    for (const DesatDepthRecord& r : b.depth)
        depth.append(QJsonObject{{"count", r.count}, {"cumulative", r.cumulative}, {"perHour", r.perHour},
                                 {"cumulativePerHour", r.cumulativePerHour}});
    for (const DesatLevelRecord& r : b.level) level.append(QJsonObject{{"count", r.count}, {"perHour", r.perHour}});
    return {{"depth", depth}, {"level", level}};
}

QJsonObject Json(const PulseStatBlock& b) {
    QJsonArray recs;
    for (const PulseStatRecord& r : b.rec)
        recs.append(QJsonObject{{"mean", r.mean}, {"deviation", r.deviation}, {"lowest", r.lowest}, {"highest", r.highest}});
    return {{"records", recs}};
}

template <typename B>
bool RawBlock(const QByteArray& bytes, B* b) {
    if (bytes.size() != B::kSize) return false;
    BlockFromBytes(bytes.constData(), *b);
    return true;
}

}  // namespace

bool DumpResultFile(const QString& path, QJsonObject* out, QString* error) {
    QByteArray bytes;
    QString why;
    if (!ReadWholeFile(path, &bytes, 64 * 1024 * 1024, &why)) {
        if (error) *error = why;
        return false;
    }
    const QString name = QFileInfo(path).fileName().toLower();
    QJsonObject o;
    auto as = [&](const char* record, const QJsonObject& fields) {
        o["record"] = QLatin1String(record);
        o["fields"] = fields;
        return true;
    };
    bool done = false;
    if (name == "rpt.res") {
        ReportDataRecord r;
        if (r.FromBytes(bytes) && r.ToBytes().size() == bytes.size()) {
            // The figures a clinician signs, named plainly beside the blocks.
            o["figures"] = QJsonObject{{"AHI", r.summary.respPerHour},
                                       {"ODI", r.summary.desatPerHour},
                                       {"lowestSpO2", r.spo2.lowest},
                                       {"meanSpO2", r.spo2.mean},
                                       {"minutesBelow90", r.spo2.minutesBelow90},
                                       {"analysisMinutes", r.summary.analysisMinutes}};
            done = as("ReportDataRecord", QJsonObject{{"RptHeadBlock", Json(r.head)},
                                                      {"RptPatientBlock", Json(r.patient)},
                                                      {"SummaryStatBlock", Json(r.summary)},
                                                      {"BreathStatBlock", Json(r.breath)},
                                                      {"EventSpO2Block", Json(r.eventSpO2)},
                                                      {"PosStatBlock", Json(r.pos)},
                                                      {"SpO2StatBlock", Json(r.spo2)},
                                                      {"DesatStatBlock", Json(r.desat)},
                                                      {"PulseStatBlock", Json(r.pulse)}});
        }
    } else if (name == "patientinf.res") {
        PatientInfoResult p;
        QelPatientInfo q;
        if (ReadExact(bytes, &p, StreamInPatientInfo)) done = as("PatientInfoResult", Json(p));
        else if (ReadExact(bytes, &q, StreamInQelPatientInfo)) done = as("QelPatientInfo", Json(q));
    } else if (name == "durationtime.res") {
        DurationResult d;
        if (ReadExact(bytes, &d, StreamInDuration)) done = as("DurationResult", Json(d));
    } else if (name == "flow.res") {
        BreathResult b;
        if (ReadExact(bytes, &b, StreamInBreathResult)) done = as("BreathResult", Json(b));
    } else if (name == "spo2.res") {
        SpO2Result s;
        QelSpO2Result q;
        if (ReadExact(bytes, &s, StreamInSpO2Result)) done = as("SpO2Result", Json(s));
        else if (ReadExact(bytes, &q, StreamInQelSpO2Result)) done = as("QelSpO2Result", Json(q));
    } else if (name == "pulse.res") {
        PulseResult p;
        QelPulseResult q;
        PulseStatBlock b;
        if (ReadExact(bytes, &p, StreamInPulseResult)) done = as("PulseResult", Json(p));
        else if (RawBlock(bytes, &b)) done = as("PulseStatBlock", Json(b));
        else if (ReadExact(bytes, &q, StreamInQelPulseResult)) done = as("QelPulseResult", Json(q));
    } else if (name == "pleth.res") {
        ReportExtraValues x;
        if (ReadExact(bytes, &x, StreamInPlethResult)) done = as("ReportExtraValues", Json(x));
    } else if (name == "breath.res") {
        BreathStatBlock b;
        QelBreathResult q;
        if (RawBlock(bytes, &b)) done = as("BreathStatBlock", Json(b));
        else if (ReadExact(bytes, &q, StreamInQelBreathResult)) done = as("QelBreathResult", Json(q));
    } else if (name == "pos.res") {
        PosStatBlock b;
        if (RawBlock(bytes, &b)) done = as("PosStatBlock", Json(b));
    } else {
        if (error) *error = QStringLiteral("not a result file this system knows: %1").arg(path);
        return false;
    }
    if (!done) {
        if (error) *error = QStringLiteral("%1 is short or damaged: it matches no layout of its name").arg(path);
        return false;
    }
    o["file"] = QFileInfo(path).fileName();
    o["bytes"] = static_cast<qint64>(bytes.size());
    *out = o;
    return true;
}
