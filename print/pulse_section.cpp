#include "print/pulse_section.h"

CPulseSection::CPulseSection() {
    SetSectionFrame(m_table, 180, 20);
    AddSectionColumn(m_table, QString(), 30, 0);
    AddSectionColumn(m_table, QString(), 60, 0);
    AddSectionColumn(m_table, QString(), 60, 0);
    AddSectionColumn(m_table, QString(), 30, 0);
    AddSectionRow(m_table, QString(), 0);
}

CPulseSection::~CPulseSection() = default;

std::vector<SectionCell> CPulseSection::Cells(const QString& value1, const QString& value2, const QString& value3) {
    const QString v[] = {value1, value2, value3};
    return {
        {0, 0, ReportText("IDS_REPORT35","Report"), 1, false},
        {0, 1, v[0], 1, false},
        {0, 2, v[1], 1, false},
        {0, 3, v[2], 1, false},
    };
}

int CPulseSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3) {
    DrawSectionCells(m_table, dc, outer, Cells(value1, value2, value3));
    return 1;
}
