#include "print/recording_time_section.h"

CRecordingTimeSection::CRecordingTimeSection() {
    SetSectionFrame(m_table, 150, 60);
    AddSectionColumn(m_table, QString(), 30, 1);
    AddSectionColumn(m_table, QString(), 40, 0);
    AddSectionColumn(m_table, QString(), 40, 0);
    AddSectionColumn(m_table, QString(), 40, 0);
    AddSectionRow(m_table, QString(), 1);
    AddSectionRow(m_table, QString(), 0);
    AddSectionRow(m_table, QString(), 0);
}

CRecordingTimeSection::~CRecordingTimeSection() = default;

std::vector<SectionCell> CRecordingTimeSection::Cells(const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6) {
    const QString v[] = {value1, value2, value3, value4, value5, value6};
    return {
        {0, 0, QString(), 1, false},
        {0, 1, ReportText("IDS_STATIC_STARTTIME","Case Manage"), 1, false},
        {0, 2, ReportText("IDS_STATIC_ENDTIME","Case Manage"), 1, false},
        {0, 3, ReportText("IDS_STATIC_TIMEDUR","Case Manage"), 1, false},
        {1, 0, ReportText("IDS_STRRECITIME","Case Manage"), 1, false},
        {1, 1, v[0], 1, false},
        {1, 2, v[1], 1, false},
        {1, 3, v[2], 1, false},
        {2, 0, ReportText("IDS_SLEEPTIME","Report"), 1, false},
        {2, 1, v[3], 1, false},
        {2, 2, v[4], 1, false},
        {2, 3, v[5], 1, false},
    };
}

int CRecordingTimeSection::Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6) {
    DrawSectionCells(m_table, dc, outer, Cells(value1, value2, value3, value4, value5, value6));
    return 1;
}
