#pragma once

// Per body position: the share of the analysed time and the respiratory
// events in it (all, hypopneas, apneas and the three kinds of apnea).

#include "print/print_section.h"
#include "results/report_data_record.h"

class CPositionEventSection : public CPrintSection {
public:
    CPositionEventSection();
    ~CPositionEventSection() override;

    int SetBlocks(const BreathStatBlock* breathStats, const PosStatBlock* positionStats);
    // Headings and labels always; the values only when both blocks are set.
    std::vector<SectionCell> Cells() const;
    int Draw(platform::CDC* dc, platform::CRect outer);

private:
    CReportTable m_table;
    const BreathStatBlock* BreathStats = nullptr;
    const PosStatBlock* PositionStats = nullptr;
};
