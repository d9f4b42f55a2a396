#pragma once

// The statistics of a case for the report host (models QEL310, QEL320 and
// TX46): reads the body-position, pulse and SpO2 channels through read-only
// views of the case's channel mappings, the events and the analysis
// parameters, and fills one ReportDataRecord over the analysis segments.
//
// Position codes are kept as recorded: 0..6 each have a counter (1 and 6 are
// reported on their own); a sample outside 0..6 has none and is left out of
// the position counts. The report host's trend reads 1..6 as positions and
// 0 as none; both readings meet in PositionCounter().

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "cases/mapped_file_view.h"
#include "results/report_data_record.h"
#include "results/report_inputs.h"

class CCaseRecord;

// The counter (0..6) of a recorded position code; -1 for a code without one.
int PositionCounter(int code);

class CReportDataBuilder : public MappedFileView {
public:
    explicit CReportDataBuilder(ReportInputs inputs = ReportInputs::FromGlobals());
    ~CReportDataBuilder() override;
    CReportDataBuilder(const CReportDataBuilder&) = delete;
    CReportDataBuilder& operator=(const CReportDataBuilder&) = delete;

    void Compute(const CCaseRecord& record);
    // false when the file could not be written.
    bool WriteResultFile(QString path) const;

    void FillSleepTimes();
    void FillPatientInfo(const CCaseRecord& record);
    void ComputePulseStats();
    void ComputeSpO2Stats();
    void ComputeBreathStats();
    void ComputeEventSpO2Table();
    void ComputePositionStats();
    void ComputeSummary();

    int GetAnalysisTimeMs();
    // The code most samples of the event's run hold (the lower on a tie; 0 for none).
    int PositionOfEvent(const EventRecord& e) const;
    static int MostFrequentPosition(const std::array<int64_t, 7>& counts);

    const ReportDataRecord& Record() const { return m_record; }
    // For "breath.res": events by position code (0..6) of the six breathing records.
    const std::array<std::array<int32_t, 7>, 6>& BreathByPosition() const { return m_breathByPosition; }
    // For "pos.res": changes between successive recorded positions over the segments.
    int32_t PositionChanges() const { return m_positionChanges; }
    // Minutes by position counter (0..6), and minutes per SpO2 band of
    // 80-89, 70-79, 60-69, 50-59, <50 by counter, 7 = position unknown (for the QEL SpO2 file).
    const std::array<double, 7>& MinutesByPosition() const { return m_minutesByPosition; }
    const std::array<std::array<double, 8>, 5>& LowBandMinutes() const { return m_lowBandMinutes; }
    double ShareBelow90() const { return m_record.spo2.shareBelow90; }
    const std::vector<std::pair<int, int>>& Segments() const { return m_segments; }
    int PosRate() const { return m_pos.rate; }
    int PulseRate() const { return m_pulse.rate; }
    int SpO2Rate() const { return m_spo2.rate; }

private:
    struct View {
        const uint16_t* data = nullptr;
        int64_t count = 0;
        int rate = 0;
        int Code(int64_t i) const { return (data && i >= 0 && i < count) ? data[i] : -1; }
    };
    View MapChannel(const QString& name);
    void RefillSegments();
    double PerHour(double count) const;
    // The position counter of sample s of a channel of the given rate (-1: none).
    int PositionAtSample(int64_t s, int rate) const;

    ReportInputs m_in;
    View m_pos, m_pulse, m_spo2;
    ReportDataRecord m_record;
    int32_t m_nAnalysisTimeMs = 0;
    std::array<double, 7> m_eventsByPosition{};
    // The events the statistics count (inside the segments, each apnea once).
    CountedApneas m_apneas;
    std::vector<EventRecord> m_hypopneas;
    std::vector<std::pair<int, int>> m_segments;
    std::array<std::array<int32_t, 7>, 6> m_breathByPosition{};
    int32_t m_positionChanges = 0;
    std::array<double, 7> m_minutesByPosition{};
    std::array<std::array<double, 8>, 5> m_lowBandMinutes{};
};
