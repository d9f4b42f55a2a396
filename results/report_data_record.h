#pragma once

// The statistics record of a case for the report host, and "Rpt.res", its
// file: the head, the patient block and seven fixed blocks, little-endian,
// each fixed block at the byte offsets of its layout (padding zero).
// The same blocks are the TX46 files "breath.res" (440 bytes), "pos.res"
// (320) and "pulse.res" (96).

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "results/result_stream.h"

struct RptHeadBlock {
    static constexpr int kSize = 60;
    // Sleep start and end (year, month 1-12, day, hour, minute, second) and
    // the sleep duration's hours, minutes and seconds components.
    std::array<int32_t, 6> start{};
    std::array<int32_t, 6> end{};
    int32_t durationHours = 0, durationMinutes = 0, durationSeconds = 0;
};

struct RptPatientBlock {
    static constexpr int kStrings = 9;
    static constexpr int kFixedBytes = kStrings * 4 + 36;
    // 0 name, 1 patient id, 2..6 unused, 7 diagnosing physician, 8 recording physician.
    std::array<QString, kStrings> strings;
    int32_t sex = 0, birthYear = 0, birthMonth = 0, birthDay = 0, age = 0, height = 0, weight = 0;
    double bmi = 0;
};

struct SummaryStatBlock {
    static constexpr int kSize = 144;
    double analysisMinutes = 0;
    int32_t respEvents = 0;
    double respPerHour = 0;
    int32_t respEventsPos1 = 0;
    double respPerHourPos1 = 0;
    int32_t respEventsOther = 0;
    double respPerHourOther = 0;
    double minutesPos1 = 0, sharePos1 = 0;
    double minutesOther = 0, shareOther = 0;
    double minutesPos6 = 0, sharePos6 = 0;
    double unused104 = 0, unused112 = 0;
    double meanSpO2 = 0;
    int32_t desatEvents = 0;
    double desatPerHour = 0;
};

struct BreathStatRecord {
    static constexpr int kSize = 72;
    int32_t count = 0;
    double share = 0;
    double perHour = 0;
    int32_t inPos1 = 0;
    // Events in positions 2, 3, 4 and 6 (the TX46 report reads them), unused in Rpt.res.
    std::array<int32_t, 4> inPos{};
    int32_t inOther = 0;
    double meanSec = 0;
    double longestSec = 0;
    double unused64 = 0;
};

struct BreathStatBlock {
    static constexpr int kSize = 440;
    // 0 apneas (OSA+CSA+MSA), 1 OSA, 2 CSA, 3 MSA, 4 hypopnea, 5 all.
    std::array<BreathStatRecord, 6> rec{};
    int32_t breathingWord = 0;  // the first int of the breathing wave file
};

struct EventSpO2Block {
    static constexpr int kSize = 172;
    uint8_t filled = 0;
    // Rows: parameter 91-100, 81-90, 71-80, 61-70, 51-60, 1-50, all counted.
    // Columns: apneas, OSA, CSA, MSA, hypopnea, all.
    std::array<std::array<int32_t, 6>, 7> counts{};
};

struct PosStatRecord {
    static constexpr int kSize = 40;
    double minutes = 0;
    double share = 0;
    // 16 and 24 unused (see PosStatBlock for record 7 of pos.res)
    double perHour = 0;
};

struct PosStatBlock {
    static constexpr int kSize = 320;
    // 0 code 1, 1 code 4, 2 code 2, 3 code 3, 4 code 6, 5 codes 0 and 5, 6 unused, 7 all.
    std::array<PosStatRecord, 8> rec{};
    // pos.res only: written into record 7 at 16 (int32) and 24 (double).
    int32_t positionChanges = 0;
    double changesPerHour = 0;
};

struct SpO2BandRecord {
    static constexpr int kSize = 48;
    double pos1 = 0, pos1Cum = 0, other = 0, otherCum = 0, pos6 = 0, pos6Cum = 0;
};

struct SpO2StatBlock {
    static constexpr int kSize = 456;
    double mean = 0;
    double lowest = 0;  // 255 when no sample was valid
    double unused16 = 0;
    double minutesBelow90 = 0, shareBelow90 = 0;
    double minutesBelow80 = 0, shareBelow80 = 0;
    double minutesBelow70 = 0, shareBelow70 = 0;
    // 98-100, 95-97, 90-94, 80-89, 70-79, 60-69, 50-59, below 50.
    std::array<SpO2BandRecord, 8> bands{};
};

struct DesatDepthRecord {
    int32_t count = 0, cumulative = 0;
    double perHour = 0, cumulativePerHour = 0;
};

struct DesatLevelRecord {
    int32_t count = 0;
    double perHour = 0;
};

struct DesatStatBlock {
    static constexpr int kSize = 200;
    // 0 all, 1 depth < 5, 2 5-9, 3 10-19, 4 >= 20.
    std::array<DesatDepthRecord, 5> depth{};
    // End SpO2 below 90, 85, 80, 70, 60.
    std::array<DesatLevelRecord, 5> level{};
};

struct PulseStatRecord {
    double mean = 0, deviation = 0, lowest = 0, highest = 0;
    void Clear() { *this = PulseStatRecord(); }
};

struct PulseStatBlock {
    static constexpr int kSize = 96;
    // All valid samples, position code 1, the other positions.
    std::array<PulseStatRecord, 3> rec{};
};

// Block images, the exact bytes of the file layout.
QByteArray BlockBytes(const RptHeadBlock& b);
QByteArray BlockBytes(const SummaryStatBlock& b);
QByteArray BlockBytes(const BreathStatBlock& b);
QByteArray BlockBytes(const EventSpO2Block& b);
QByteArray BlockBytes(const PosStatBlock& b);
QByteArray BlockBytes(const SpO2StatBlock& b);
QByteArray BlockBytes(const DesatStatBlock& b);
QByteArray BlockBytes(const PulseStatBlock& b);
// Back from exactly kSize bytes.
void BlockFromBytes(const char* p, RptHeadBlock& b);
void BlockFromBytes(const char* p, SummaryStatBlock& b);
void BlockFromBytes(const char* p, BreathStatBlock& b);
void BlockFromBytes(const char* p, EventSpO2Block& b);
void BlockFromBytes(const char* p, PosStatBlock& b);
void BlockFromBytes(const char* p, SpO2StatBlock& b);
void BlockFromBytes(const char* p, DesatStatBlock& b);
void BlockFromBytes(const char* p, PulseStatBlock& b);

ResultOutStream& StreamOutRptHead(ResultOutStream& out, const RptHeadBlock& b);
ResultOutStream& StreamOutRptPatient(ResultOutStream& out, const RptPatientBlock& b);
ResultOutStream& StreamOutSummaryStats(ResultOutStream& out, const SummaryStatBlock& b);
ResultOutStream& StreamOutBreathStats(ResultOutStream& out, const BreathStatBlock& b);
ResultOutStream& StreamOutEventSpO2(ResultOutStream& out, const EventSpO2Block& b);
ResultOutStream& StreamOutPosStats(ResultOutStream& out, const PosStatBlock& b);
ResultOutStream& StreamOutSpO2Stats(ResultOutStream& out, const SpO2StatBlock& b);
ResultOutStream& StreamOutDesatStats(ResultOutStream& out, const DesatStatBlock& b);
ResultOutStream& StreamOutPulseStats(ResultOutStream& out, const PulseStatBlock& b);

// The TX46 block readers: a short input fills the block only as far as it
// reaches (the rest keeps its content) and fails the stream.
ResultInStream& StreamInBreathStats(ResultInStream& in, BreathStatBlock& b);
ResultInStream& StreamInPosStats(ResultInStream& in, PosStatBlock& b);
ResultInStream& StreamInPulseStats(ResultInStream& in, PulseStatBlock& b);

struct ReportDataRecord {
    RptHeadBlock head;
    RptPatientBlock patient;
    SummaryStatBlock summary;
    BreathStatBlock breath;
    EventSpO2Block eventSpO2;
    PosStatBlock pos;
    SpO2StatBlock spo2;
    DesatStatBlock desat;
    PulseStatBlock pulse;

    QByteArray ToBytes() const;
    // Reads the whole layout; false (record untouched) when it is short or damaged.
    bool FromBytes(const QByteArray& bytes);
    // Replaces any earlier file; false when it could not be written.
    bool SaveToFile(const QString& path) const;
};
