#pragma once

// Heart-rate statistics in beats per minute: the whole recording, position 1
// and the other positions (mean, deviation, lowest, highest).

#include "print/print_section.h"
#include "results/report_data_record.h"

class CHeartRateSection : public CPrintSection {
public:
    CHeartRateSection();
    ~CHeartRateSection() override;

    int SetStatistics(const PulseStatBlock* statistics);
    // Header and row captions always; the values only when statistics are set.
    std::vector<SectionCell> Cells() const;
    // Lowest and highest: "--" below 1 bpm, else the whole number.
    static QString ExtremeText(double value);
    int Draw(platform::CDC* dc, platform::CRect outer);

private:
    CReportTable m_table;
    const PulseStatBlock* m_statistics = nullptr;
};
