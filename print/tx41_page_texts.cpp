#include "print/tx41_page_texts.h"

#include <algorithm>
#include <cmath>

#include "print/print_section.h"
#include "results/report_export.h"

float RoundShare(float percent) {
    return static_cast<float>(std::floor(static_cast<double>(percent) * 100 + 0.5) * 0.01);
}

void RoundBreathShares(BreathResult* breath) {
    breath->fApneaPercent = RoundShare(breath->fApneaPercent);
    breath->fHypopneaPercent = RoundShare(breath->fHypopneaPercent);
}

QString ShareText(float percent, int64_t totalMs) {
    // No event time at all is a zero share, not a tiny one the rounding hid.
    if (totalMs == 0 || percent < 0.0f) return QStringLiteral("0.00%");
    // Compared in single precision: a share stored as 0.01 reads "0.01%".
    return percent < 0.01f ? QStringLiteral("<0.01%") : QString::asprintf("%.2f%%", static_cast<double>(percent));
}

QString EventSpO2Text(int spo2) { return spo2 >= 1 && spo2 <= 100 ? QString::asprintf("%d%%", spo2) : QStringLiteral("--"); }

std::array<QString, 6> LongestEventTexts(const BreathResult& b) {
    // The column is headed "h:m:s": the lengths print in that form.
    auto hms = [](int32_t ms) {
        const int s = std::max(0, ms) / 1000;
        return QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    };
    return {hms(b.nMaxApneaMs),    b.strMaxApneaTime,    EventSpO2Text(b.nMaxApneaMinSpO2),
            hms(b.nMaxHypopneaMs), b.strMaxHypopneaTime, EventSpO2Text(b.nMaxHypopneaMinSpO2)};
}

std::array<QString, 8> EventStatisticsTexts(const BreathResult& b) {
    auto index = [](float v) { return QString::asprintf("%.2f", static_cast<double>(v)); };
    return {QString::number(b.nApneaCount),    ExportLongDuration(b.nApneaTotalMs),
            ShareText(b.fApneaPercent, b.nApneaTotalMs), index(b.fApneaIndex),
            QString::number(b.nHypopneaCount), ExportLongDuration(b.nHypopneaTotalMs),
            ShareText(b.fHypopneaPercent, b.nHypopneaTotalMs), index(b.fHypopneaIndex)};
}

std::array<QString, 2> BreathTexts(const BreathResult& b) {
    return {QString::asprintf(" %d", b.nBreathCount), QString::asprintf(" %d", b.nBreathRate)};
}

QStringList SpO2TableTexts(const SpO2Result& s) {
    const QString dash = QStringLiteral("---");
    return {QString::asprintf("%.2f", static_cast<double>(s.fODI)),
            QString::number(s.nDesatCount),
            QString::number(s.nBaselineSpO2),
            QString::number(s.nMeanSpO2),
            QString::number(s.nDesatBelow90),
            QString::number(s.nDesatBelow80),
            QString::number(s.nMaxDesatParam),
            QString::number(s.nMeanDesatSec),
            QString::number(s.nMaxDesatMs / 1000),
            QString::number(s.nMeanDesatNadir),
            dash,
            ExportMinuteDuration(s.nDesatTotalMs),
            s.strLowestSpO2Time,
            dash,
            dash,
            ExportDashedDuration(s.nMsBelow90),
            ExportDashedDuration(s.nMsBelow80),
            s.strMaxParamTime,
            dash,
            s.strMaxDesatTime,
            dash,
            ExportMinuteDuration(s.nS0TotalMs)};
}

std::array<QString, 3> PulseTexts(const PulseResult& p) {
    const QString at = ReportText("IDS_REPORT37", "Report");
    return {ReportText("IDS_REPORT36", "Report") + QString::asprintf(" %d", p.nMaxPulse) + QStringLiteral("  ") + at +
                p.strMaxPulseTime,
            ReportText("IDS_REPORT38", "Report") + QString::asprintf(" %d", p.nMinPulse) + QStringLiteral("  ") + at +
                p.strMinPulseTime,
            ReportText("IDS_REPORT32", "Report") + QString::asprintf(" %d", p.nAvgPulse)};
}

BreathPanelShares BreathPanelSharesOf(float apnea, float hypopnea) {
    auto text = [](float v) { return QString::asprintf(" %.2f%%", static_cast<double>(v)); };
    BreathPanelShares p;
    p.normal = (100.0f - RoundShare(apnea) - RoundShare(hypopnea)) * 100.0f * 0.01f;
    p.normalText = text(p.normal);
    p.apneaText = text(apnea);
    p.hypopneaText = text(hypopnea);
    return p;
}
