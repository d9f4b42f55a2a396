#include "results/report_info_tx41.h"

#include "app/utilities.h"

namespace {

std::function<QDateTime()>& Clock() {
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

void SetReportClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

QDateTime ReportClockNow() { return Clock() ? Clock()() : QDateTime::currentDateTime(); }

// An 8-bit literal widened through the process code page, as the record's
// time defaults have always been built.
QString ReportZeroTime() { return NarrowToWide("00:00:00"); }

PatientInfoResult::PatientInfoResult() : strCaption(QStringLiteral("病人信息")) {}

DurationResult::DurationResult() : strCaption(QStringLiteral("持续时间")) {
    // Date and time are two readings of the clock, date first.
    strReportDate = ReportClockNow().toString(QStringLiteral("yyyy-MM-dd"));
    const QString now = ReportClockNow().toString(QStringLiteral("HH:mm:ss"));
    strRecordStart = strRecordEnd = strSleepStart = strSleepEnd = now;
    strRecordLength = strSleepLength = ReportZeroTime();
}

BreathResult::BreathResult()
    : strCaption(QStringLiteral("呼吸分析结果")), strMaxApneaTime(ReportZeroTime()), strMaxHypopneaTime(ReportZeroTime()) {}

SpO2Result::SpO2Result()
    : strCaption(QStringLiteral("SPO2分析结果")),
      strMaxDesatTime(ReportZeroTime()),
      strLowestSpO2Time(ReportZeroTime()),
      strMaxParamTime(ReportZeroTime()) {}

PulseResult::PulseResult()
    : strCaption(QStringLiteral("脉率")), strMaxPulseTime(ReportZeroTime()), strMinPulseTime(ReportZeroTime()) {}

// The caption is kept as GBK bytes and widened through the process code page:
// it reads "诊断结果" where that code page is GBK-compatible.
DiagnosisTexts::DiagnosisTexts() : strCaption(NarrowToWide("\xd5\xef\xb6\xcf\xbd\xe1\xb9\xfb")) {}
