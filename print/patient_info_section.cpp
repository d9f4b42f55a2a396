#include "print/patient_info_section.h"

#include "app/utilities.h"

CPatientInfoSection::CPatientInfoSection() {
    m_info.strCaption = QStringLiteral("病人信息");
    m_info.strName.clear();
    m_info.strSex.clear();
    m_info.strPatientID.clear();
    m_info.strDepartment.clear();
    m_info.strHospitalNo.clear();
    m_info.strBedNo.clear();
    m_info.nAge = m_info.nHeight = m_info.nWeight = 0;
    SetSectionFrame(m_table, 250, 80);
    const int widths[] = {30, 63, 45, 52, 35, 25};
    for (int c = 0; c < 6; ++c) AddSectionColumn(m_table, QString(), widths[c], c % 2 == 0 ? 1 : 0);
    for (int r = 0; r < 4; ++r) AddSectionRow(m_table, QString(), 0);
}

CPatientInfoSection::~CPatientInfoSection() = default;

int CPatientInfoSection::SetPatientInfo(PatientInfoResult info) {
    m_info = std::move(info);
    return 1;
}

std::vector<SectionCell> CPatientInfoSection::Cells() const {
    const char* cm = "Case Manage";
    return {
        {0, 0, ReportText("IDS_LIST_ITEM1", cm)},
        {0, 1, m_info.strName},
        {1, 0, QStringLiteral("ID")},
        {1, 1, m_info.strPatientID},
        {2, 0, ReportText("IDS_STATIC_SEX", cm)},
        {2, 1, m_info.strSex},
        {3, 0, ReportText("IDS_STATIC_AGE", cm)},
        {3, 1, KnownMeasure(m_info.nAge)},
        {0, 2, ReportText("IDS_DEPART_ID", cm)},
        {0, 3, m_info.strDepartment},
        {1, 2, ReportText("IDS_HOSPITAL_ID", cm)},
        {1, 3, m_info.strHospitalNo},
        {2, 2, ReportText("IDS_BED_ID", cm)},
        {2, 3, m_info.strBedNo},
        {0, 4, ReportText("IDS_STATIC_HEIGHT", cm) + QStringLiteral("(cm)")},
        {0, 5, KnownMeasure(m_info.nHeight)},
        {1, 4, ReportText("IDS_STATIC_WEIGHT", cm) + QStringLiteral("(kg)")},
        {1, 5, KnownMeasure(m_info.nWeight)},
        {2, 4, QStringLiteral("BMI")},
        {2, 5, m_info.nHeight > 0 && m_info.nWeight > 0
                    ? FormatBmi(static_cast<float>(m_info.nHeight), static_cast<float>(m_info.nWeight))
                    : QString()},
    };
}

int CPatientInfoSection::Draw(platform::CDC* dc, platform::CRect outer) {
    DrawSectionCells(m_table, dc, outer, Cells());
    return 1;
}
