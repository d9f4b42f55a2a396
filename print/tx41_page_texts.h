#pragma once

// The value texts the TX41 report's first page passes to its sections, made
// from the report record without drawing.

#include <QString>
#include <QStringList>
#include <array>

#include "results/report_info_tx41.h"

// Rounds a share (percent) to two decimals: floor(v x 100 + 0.5) x 0.01.
float RoundShare(float percent);
// Rounds the apnea and hypopnea shares in the record itself, so that the
// pie, the chart picture and the export see what the page prints.
void RoundBreathShares(BreathResult* breath);
// "0.00%" when the events took no time at all (totalMs 0), "<0.01%" for a
// share below 0.01 %, else "%.2f%%".
QString ShareText(float percent, int64_t totalMs);

// "%d%%" of a lowest SpO2 from 1 to 100, else "--".
QString EventSpO2Text(int spo2);

std::array<QString, 6> LongestEventTexts(const BreathResult& b);
std::array<QString, 8> EventStatisticsTexts(const BreathResult& b);
std::array<QString, 2> BreathTexts(const BreathResult& b);
// The 22 texts of the SpO2 statistics table.
QStringList SpO2TableTexts(const SpO2Result& s);
std::array<QString, 3> PulseTexts(const PulseResult& p);

// The respiration pie's shares (percent) and their " %.2f%%" texts: normal
// breathing is what the rounded apnea and hypopnea shares leave of 100.
struct BreathPanelShares {
    float normal = 0;
    QString normalText, apneaText, hypopneaText;
};
BreathPanelShares BreathPanelSharesOf(float apnea, float hypopnea);
