#include "results/result_cache_files.h"

#include "app/error_log.h"

ResultOutStream& StreamOutPatientInfo(ResultOutStream& out, const PatientInfoResult& r) {
    out.Text(r.strCaption).Text(r.strName).Text(r.strSex).Text(r.strPatientID).Text(r.strDepartment);
    out.Text(r.strHospitalNo).Text(r.strBedNo).Int(r.nAge).Int(r.nHeight).Int(r.nWeight);
    return out;
}

ResultInStream& StreamInPatientInfo(ResultInStream& in, PatientInfoResult& r) {
    in.Text(r.strCaption) && in.Text(r.strName) && in.Text(r.strSex) && in.Text(r.strPatientID) &&
        in.Text(r.strDepartment) && in.Text(r.strHospitalNo) && in.Text(r.strBedNo) && in.Int(r.nAge) &&
        in.Int(r.nHeight) && in.Int(r.nWeight);
    return in;
}

ResultOutStream& StreamOutDuration(ResultOutStream& out, const DurationResult& r) {
    out.Text(r.strCaption).Text(r.strReportDate).Text(r.strRecordStart).Text(r.strRecordEnd);
    out.Text(r.strRecordLength).Text(r.strSleepStart).Text(r.strSleepEnd).Text(r.strSleepLength);
    return out;
}

ResultInStream& StreamInDuration(ResultInStream& in, DurationResult& r) {
    in.Text(r.strCaption) && in.Text(r.strReportDate) && in.Text(r.strRecordStart) && in.Text(r.strRecordEnd) &&
        in.Text(r.strRecordLength) && in.Text(r.strSleepStart) && in.Text(r.strSleepEnd) && in.Text(r.strSleepLength);
    return in;
}

ResultOutStream& StreamOutBreathResult(ResultOutStream& out, const BreathResult& r) {
    out.Text(r.strCaption).Float(r.fAHI).Int(r.nAHIClass).Int(r.nMaxApneaMs).Text(r.strMaxApneaTime);
    out.Int(r.nMaxApneaMinSpO2).Int(r.nMaxHypopneaMs).Text(r.strMaxHypopneaTime).Int(r.nMaxHypopneaMinSpO2);
    out.Int(r.nApneaCount).Int(r.nApneaTotalMs).Float(r.fApneaPercent).Float(r.fApneaIndex);
    out.Int(r.nHypopneaCount).Int(r.nHypopneaTotalMs).Float(r.fHypopneaPercent).Float(r.fHypopneaIndex);
    out.Int(r.nBreathCount).Int(r.nBreathRate);
    return out;
}

ResultInStream& StreamInBreathResult(ResultInStream& in, BreathResult& r) {
    in.Text(r.strCaption) && in.Float(r.fAHI) && in.Int(r.nAHIClass) && in.Int(r.nMaxApneaMs) &&
        in.Text(r.strMaxApneaTime) && in.Int(r.nMaxApneaMinSpO2) && in.Int(r.nMaxHypopneaMs) &&
        in.Text(r.strMaxHypopneaTime) && in.Int(r.nMaxHypopneaMinSpO2) && in.Int(r.nApneaCount) &&
        in.Int(r.nApneaTotalMs) && in.Float(r.fApneaPercent) && in.Float(r.fApneaIndex) && in.Int(r.nHypopneaCount) &&
        in.Int(r.nHypopneaTotalMs) && in.Float(r.fHypopneaPercent) && in.Float(r.fHypopneaIndex) &&
        in.Int(r.nBreathCount) && in.Int(r.nBreathRate);
    return in;
}

ResultOutStream& StreamOutSpO2Result(ResultOutStream& out, const SpO2Result& r) {
    out.Text(r.strCaption).Int(r.nDesatCount).Float(r.fODI).Int(r.nSpO2Class).Int(r.nLowestSpO2);
    out.Int(r.nBaselineSpO2).Int(r.nMeanSpO2).Int(r.nDesatBelow90).Int(r.nDesatBelow80).Int(r.nMaxDesatParam);
    out.Int(r.nDesatSampleSumPerEvent).Int(r.nMaxDesatMs).Int(r.nMeanDesatNadir).Int(r.nSpare);
    for (int32_t v : r.anHistogram) out.Int(v);
    out.Int(r.nDesatTotalMs).Int(r.nMeanDesatSec).Int(r.nMsBelow90).Int(r.nMsBelow80).Int(r.nS0TotalMs);
    out.Text(r.strMaxDesatTime).Text(r.strLowestSpO2Time).Text(r.strMaxParamTime);
    return out;
}

ResultInStream& StreamInSpO2Result(ResultInStream& in, SpO2Result& r) {
    if (!(in.Text(r.strCaption) && in.Int(r.nDesatCount) && in.Float(r.fODI) && in.Int(r.nSpO2Class) &&
          in.Int(r.nLowestSpO2) && in.Int(r.nBaselineSpO2) && in.Int(r.nMeanSpO2) && in.Int(r.nDesatBelow90) &&
          in.Int(r.nDesatBelow80) && in.Int(r.nMaxDesatParam) && in.Int(r.nDesatSampleSumPerEvent) &&
          in.Int(r.nMaxDesatMs) && in.Int(r.nMeanDesatNadir) && in.Int(r.nSpare)))
        return in;
    for (int32_t& v : r.anHistogram) {
        if (!in.Int(v)) return in;
    }
    in.Int(r.nDesatTotalMs) && in.Int(r.nMeanDesatSec) && in.Int(r.nMsBelow90) && in.Int(r.nMsBelow80) &&
        in.Int(r.nS0TotalMs) && in.Text(r.strMaxDesatTime) && in.Text(r.strLowestSpO2Time) &&
        in.Text(r.strMaxParamTime);
    return in;
}

ResultOutStream& StreamOutPulseResult(ResultOutStream& out, const PulseResult& r) {
    out.Text(r.strCaption).Int(r.nMaxPulse).Text(r.strMaxPulseTime).Int(r.nMinPulse).Text(r.strMinPulseTime);
    out.Int(r.nAvgPulse);
    return out;
}

ResultInStream& StreamInPulseResult(ResultInStream& in, PulseResult& r) {
    in.Text(r.strCaption) && in.Int(r.nMaxPulse) && in.Text(r.strMaxPulseTime) && in.Int(r.nMinPulse) &&
        in.Text(r.strMinPulseTime) && in.Int(r.nAvgPulse);
    return in;
}

ResultOutStream& StreamOutPlethResult(ResultOutStream& out, const ReportExtraValues& r) {
    out.Double(r.dRMSSD).Double(r.dSDANN).Double(r.dSDNN);
    return out;
}

ResultInStream& StreamInPlethResult(ResultInStream& in, ReportExtraValues& r) {
    in.Double(r.dRMSSD) && in.Double(r.dSDANN) && in.Double(r.dSDNN);
    return in;
}

// ---- QEL forms ----

ResultOutStream& StreamOutQelPatientInfo(ResultOutStream& out, const QelPatientInfo& r) {
    out.Int(r.nAge).Text(r.strHeight).Text(r.strCaseID).Text(r.strName).Text(r.strRecordStart);
    out.Text(r.strRecordEnd).Text(r.strTotalTime).Text(r.strSex).Text(r.strField42).Text(r.strField43);
    out.Text(r.strField61682).Text(r.strWeight);
    return out;
}

ResultInStream& StreamInQelPatientInfo(ResultInStream& in, QelPatientInfo& r) {
    in.Int(r.nAge) && in.TextToNul(r.strHeight) && in.TextToNul(r.strCaseID) && in.TextToNul(r.strName) &&
        in.TextToNul(r.strRecordStart) && in.TextToNul(r.strRecordEnd) && in.TextToNul(r.strTotalTime) &&
        in.TextToNul(r.strSex) && in.TextToNul(r.strField42) && in.TextToNul(r.strField43) &&
        in.TextToNul(r.strField61682) && in.TextToNul(r.strWeight);
    return in;
}

QelBreathResult::QelBreathResult() {
    for (int f : {9, 10, 37, 38}) s[static_cast<size_t>(f)] = QStringLiteral("--:--:--");
    n[11] = n[39] = 255;  // "no value"
}

char QelBreathResult::Kind(int f) {
    if (f == 4 || f == 7 || f == 8 || f == 35 || f == 36 || f == 47) return 'd';
    if (f == 6 || f == 9 || f == 10 || f == 34 || f == 37 || f == 38) return 't';
    return 'i';
}

ResultOutStream& StreamOutQelBreathResult(ResultOutStream& out, const QelBreathResult& r) {
    for (size_t f = 1; f <= 53; ++f) {
        switch (QelBreathResult::Kind(static_cast<int>(f))) {
            case 'd': out.Double(r.d[f]); break;
            case 't': out.Text(r.s[f]); break;
            default: out.Int(r.n[f]); break;
        }
    }
    return out;
}

ResultInStream& StreamInQelBreathResult(ResultInStream& in, QelBreathResult& r) {
    for (size_t f = 1; f <= 53; ++f) {
        bool ok = false;
        switch (QelBreathResult::Kind(static_cast<int>(f))) {
            case 'd': ok = in.Double(r.d[f]); break;
            case 't': ok = in.TextToNul(r.s[f]); break;
            default: ok = in.Int(r.n[f]); break;
        }
        if (!ok) break;
    }
    return in;
}

ResultOutStream& StreamOutQelSpO2Result(ResultOutStream& out, const QelSpO2Result& r) {
    for (int32_t v : r.n) out.Int(v);
    out.Double(r.dODI);
    for (const QString& t : r.s) out.Text(t);
    return out;
}

ResultInStream& StreamInQelSpO2Result(ResultInStream& in, QelSpO2Result& r) {
    for (int32_t& v : r.n) {
        if (!in.Int(v)) return in;
    }
    if (!in.Double(r.dODI)) return in;
    for (QString& t : r.s) {
        if (!in.TextToNul(t)) return in;
    }
    return in;
}

QelPulseResult::QelPulseResult() : strMaxPulseTime(ReportZeroTime()), strMinPulseTime(ReportZeroTime()) {}

ResultOutStream& StreamOutQelPulseResult(ResultOutStream& out, const QelPulseResult& r) {
    out.Int(r.nMaxPulse).Text(r.strMaxPulseTime).Int(r.nMinPulse).Text(r.strMinPulseTime).Int(r.nAvgPulse);
    return out;
}

ResultInStream& StreamInQelPulseResult(ResultInStream& in, QelPulseResult& r) {
    in.Int(r.nMaxPulse) && in.TextToNul(r.strMaxPulseTime) && in.Int(r.nMinPulse) &&
        in.TextToNul(r.strMinPulseTime) && in.Int(r.nAvgPulse);
    return in;
}

bool LogDamagedResultFile(const QString& path) {
    WriteErrorLog(QStringLiteral("The result file %1 is shorter than its record or damaged; it was not used.").arg(path));
    return false;
}
