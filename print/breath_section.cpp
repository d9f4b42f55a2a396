#include "print/breath_section.h"

CBreathSection::CBreathSection() {
    SetSectionFrame(m_table, 120, 20);
    AddSectionColumn(m_table, QString(), 54, 0);
    AddSectionColumn(m_table, QString(), 66, 0);
    AddSectionRow(m_table, QString(), 0);
}

CBreathSection::~CBreathSection() = default;

std::vector<SectionCell> CBreathSection::Cells(const QString& value1, const QString& value2) {
    const QString v[] = {value1, value2};
    return {
        {0, 0, ReportText("IDS_REPORT13","Report") + v[0], 1, false},
        {0, 1, ReportText("IDS_REPORT14","Report") + v[1], 1, false},
    };
}

int CBreathSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2) {
    DrawSectionCells(m_table, dc, outer, Cells(value1, value2));
    return 1;
}
