#pragma once

// The TX41 report record: every value the TX41 report prints and the
// spreadsheet export writes, in seven parts. Its layout is shared with the
// spreadsheet library, so both sides build it the same way.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct PatientInfoResult {
    QString strCaption;
    QString strName;
    QString strSex;
    QString strPatientID;
    QString strDepartment;
    QString strHospitalNo;
    QString strBedNo;
    int32_t nAge = 0;
    int32_t nHeight = 0;
    int32_t nWeight = 0;

    PatientInfoResult();
};

struct DurationResult {
    QString strCaption;
    QString strReportDate;
    QString strRecordStart;
    QString strRecordEnd;
    QString strRecordLength;
    QString strSleepStart;
    QString strSleepEnd;
    QString strSleepLength;

    // Today's date and the current time of the report clock.
    DurationResult();
};

struct BreathResult {
    QString strCaption;
    float fAHI = 0;
    int32_t nAHIClass = 0;
    int32_t nMaxApneaMs = 0;
    QString strMaxApneaTime;
    int32_t nMaxApneaMinSpO2 = 0;
    int32_t nMaxHypopneaMs = 0;
    QString strMaxHypopneaTime;
    int32_t nMaxHypopneaMinSpO2 = 0;
    int32_t nApneaCount = 0;
    int32_t nApneaTotalMs = 0;
    float fApneaPercent = 0;
    float fApneaIndex = 0;
    int32_t nHypopneaCount = 0;
    int32_t nHypopneaTotalMs = 0;
    float fHypopneaPercent = 0;
    float fHypopneaIndex = 0;
    int32_t nBreathCount = 0;
    int32_t nBreathRate = 0;

    BreathResult();
};

struct SpO2Result {
    static constexpr int kHistogramBins = 101;

    QString strCaption;
    int32_t nDesatCount = 0;
    float fODI = 0;
    int32_t nSpO2Class = 0;
    int32_t nLowestSpO2 = 0;
    int32_t nBaselineSpO2 = 0;
    int32_t nMeanSpO2 = 0;
    int32_t nDesatBelow90 = 0;
    int32_t nDesatBelow80 = 0;
    int32_t nMaxDesatParam = 0;
    int32_t nDesatSampleSumPerEvent = 0;
    int32_t nMaxDesatMs = 0;
    int32_t nMeanDesatNadir = 0;
    int32_t nSpare = 0;
    std::array<int32_t, kHistogramBins> anHistogram{};
    int32_t nDesatTotalMs = 0;
    int32_t nMeanDesatSec = 0;
    int32_t nMsBelow90 = 0;
    int32_t nMsBelow80 = 0;
    int32_t nS0TotalMs = 0;
    QString strMaxDesatTime;
    QString strLowestSpO2Time;
    QString strMaxParamTime;

    SpO2Result();
};

struct PulseResult {
    QString strCaption;
    int32_t nMaxPulse = 0;
    QString strMaxPulseTime;
    int32_t nMinPulse = 0;
    QString strMinPulseTime;
    int32_t nAvgPulse = 0;

    PulseResult();
};

struct ReportExtraValues {
    double dSDNN = 0;
    double dSDANN = 0;
    double dRMSSD = 0;

    void Clear() { dSDNN = dSDANN = dRMSSD = 0; }
};

struct DiagnosisTexts {
    QString strCaption;
    QString strTitle;
    QString strDiagnosis;
    QString strPhysician;
    QString strAuditor;
    QString strSpare;
    QString strReportDate;

    DiagnosisTexts();
};

struct tPRINT_REPORT_INFO_TX41 {
    PatientInfoResult PatientInfo;
    DurationResult Duration;
    BreathResult Breath;
    SpO2Result SpO2;
    PulseResult Pulse;
    ReportExtraValues Extra;
    DiagnosisTexts Diagnosis;
};

// "00:00:00", the time text of every part before it is filled.
QString ReportZeroTime();

// The clock the record's defaults read (null: the local time). For tests.
void SetReportClock(std::function<QDateTime()> clock);
QDateTime ReportClockNow();
