#pragma once

// The TX41 report results: fills the first five parts of a
// tPRINT_REPORT_INFO_TX41 from the open case (events, the SpO2 channel file,
// the airflow wave file, the pulse average) and writes each part to its
// result cache file in the case's res folder. The Compute* operations fill
// the record only; the Write* operations compute and write.

#include <QString>
#include <cstdint>
#include <vector>

#include "cases/mapped_file_view.h"
#include "results/report_info_tx41.h"
#include "results/report_inputs.h"

class CCaseRecord;

class CReportResultWriter : public MappedFileView {
public:
    explicit CReportResultWriter(ReportInputs inputs = ReportInputs::FromGlobals());

    virtual void WritePatientInfo(const CCaseRecord& record);
    virtual void WriteSpO2Result();
    void WriteBreathResult();
    void WritePulseResult();
    void WriteDurationResult();
    // "Pleth.res": the heart-rate variability values the TX41 report reads.
    void WritePlethResult();

    void ComputePatientInfo(const CCaseRecord& record);
    void ComputeDuration();
    // false when the SpO2 channel file could not be read (message given).
    bool ComputeSpO2();
    // false when the SpO2 channel file or the airflow wave file could not be read.
    bool ComputeBreath();
    void ComputePulse();
    // SDNN, SDANN and RMSSD of the pulse intervals over the analysis periods.
    void ComputeExtra();

    const tPRINT_REPORT_INFO_TX41& Record() const { return m_record; }
    // Paths of the files written so far, and of those that could not be.
    const QStringList& Written() const { return m_written; }
    const QStringList& Failed() const { return m_failed; }

    // The times (ms) of the pulse extremes of ComputePulse, for pages that
    // print them in their own form.
    int64_t PulseMaxMs() const { return m_pulseMaxMs; }
    int64_t PulseMinMs() const { return m_pulseMinMs; }

private:
    struct Channel {
        std::vector<int16_t> samples;
        int rate = 0;
    };
    bool LoadChannel(const QString& name, Channel* out) const;
    // The SpO2 channel, read once; the failure is told once.
    const Channel* SpO2();
    int SampleAt(const Channel& c, int64_t index) const;
    void Write(const QString& name, const QByteArray& bytes);

    ReportInputs m_in;
    Channel m_spo2;
    int m_spo2State = 0;  // 0 not read yet, 1 read, -1 unreadable
    tPRINT_REPORT_INFO_TX41 m_record;
    QStringList m_written;
    QStringList m_failed;
    int64_t m_pulseMaxMs = 0, m_pulseMinMs = 0;
};

// The severity classes: AHI above a threshold (strict), lowest SpO2 below one (strict).
int AhiClass(float ahi, int mild, int moderate, int severe);
int SpO2Class(int lowest, int mild, int moderate, int severe);
