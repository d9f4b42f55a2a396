#pragma once

// Who was recorded: name, ID, sex, age, department, hospital and bed
// numbers, height, weight and the body-mass index, from its own copy.

#include "print/print_section.h"
#include "results/report_info_tx41.h"

class CPatientInfoSection : public CPrintSection {
public:
    CPatientInfoSection();
    ~CPatientInfoSection() override;

    int SetPatientInfo(PatientInfoResult info);
    const PatientInfoResult& GetPatientInfo() const { return m_info; }
    std::vector<SectionCell> Cells() const;
    int Draw(platform::CDC* dc, platform::CRect outer);

private:
    PatientInfoResult m_info;
    CReportTable m_table;
};
