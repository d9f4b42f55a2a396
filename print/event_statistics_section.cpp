#include "print/event_statistics_section.h"

CEventStatisticsSection::CEventStatisticsSection() {
    SetSectionFrame(m_table, 125, 60);
    AddSectionColumn(m_table, QString(), 25, 1);
    AddSectionColumn(m_table, QString(), 25, 0);
    AddSectionColumn(m_table, QString(), 25, 0);
    AddSectionColumn(m_table, QString(), 25, 0);
    AddSectionColumn(m_table, QString(), 25, 0);
    AddSectionRow(m_table, QString(), 1);
    AddSectionRow(m_table, QString(), 0);
    AddSectionRow(m_table, QString(), 0);
}

CEventStatisticsSection::~CEventStatisticsSection() = default;

std::vector<SectionCell> CEventStatisticsSection::Cells(const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6, const QString& value7, const QString& value8) {
    const QString v[] = {value1, value2, value3, value4, value5, value6, value7, value8};
    return {
        {0, 0, QStringLiteral(" "), 1, false},
        {0, 1, ReportText("IDS_STRING61717","Report"), 1, false},
        {0, 2, ReportText("IDS_STRING61718","Report"), 1, false},
        {0, 3, ReportText("IDS_REPORT10","Report"), 1, false},
        {0, 4, ReportText("IDS_STRING61719","Report"), 1, false},
        {1, 0, ReportText("IDS_STRING61720","Report"), 1, false},
        {1, 1, v[0], 1, false},
        {1, 2, v[1], 1, false},
        {1, 3, v[2], 1, false},
        {1, 4, v[3], 1, false},
        {2, 0, ReportText("IDS_STRING61721","Report"), 1, false},
        {2, 1, v[4], 1, false},
        {2, 2, v[5], 1, false},
        {2, 3, v[6], 1, false},
        {2, 4, v[7], 1, false},
    };
}

int CEventStatisticsSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6, const QString& value7, const QString& value8) {
    DrawSectionCells(m_table, dc, outer, Cells(value1, value2, value3, value4, value5, value6, value7, value8));
    return 1;
}
