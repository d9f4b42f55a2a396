#include "print/longest_event_section.h"

CLongestEventSection::CLongestEventSection() {
    SetSectionFrame(m_table, 72, 60);
    AddSectionColumn(m_table, QString(), 24, 1);
    AddSectionColumn(m_table, QString(), 15, 0);
    AddSectionColumn(m_table, QString(), 15, 0);
    AddSectionColumn(m_table, QString(), 18, 0);
    AddSectionRow(m_table, QString(), 1);
    AddSectionRow(m_table, QString(), 0);
    AddSectionRow(m_table, QString(), 0);
}

CLongestEventSection::~CLongestEventSection() = default;

std::vector<SectionCell> CLongestEventSection::Cells(const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6) {
    const QString v[] = {value1, value2, value3, value4, value5, value6};
    return {
        {0, 0, QStringLiteral(" "), 1, false},
        {0, 1, ReportText("IDS_STRDUR","Report"), 1, false},
        {0, 2, ReportText("IDS_REPORT5","Report"), 1, false},
        {0, 3, ReportText("IDS_REPORT6","Report"), 1, true},
        {1, 0, ReportText("IDS_STRING61715","Report"), 1, false},
        {1, 1, v[0], 1, false},
        {1, 2, v[1], 1, false},
        {1, 3, v[2], 1, false},
        {2, 0, ReportText("IDS_STRING61716","Report"), 1, false},
        {2, 1, v[3], 1, false},
        {2, 2, v[4], 1, false},
        {2, 3, v[5], 1, false},
    };
}

int CLongestEventSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6) {
    DrawSectionCells(m_table, dc, outer, Cells(value1, value2, value3, value4, value5, value6));
    return 1;
}
