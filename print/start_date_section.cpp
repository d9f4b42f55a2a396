#include "print/start_date_section.h"

CStartDateSection::CStartDateSection() {
    SetSectionFrame(m_table, 50, 20);
    AddSectionColumn(m_table, QString(), 50, 0);
    AddSectionRow(m_table, QString(), 0);
}

CStartDateSection::~CStartDateSection() = default;

std::vector<SectionCell> CStartDateSection::Cells(const QString& value1) {
    const QString v[] = {value1};
    return {
        {0, 0, ReportText("IDS_STATIC_STARTDATE","Case Manage") + QStringLiteral("  ") + v[0], 0, false},
    };
}

int CStartDateSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1) {
    DrawSectionCells(m_table, dc, outer, Cells(value1));
    return 1;
}
