#pragma once

// Start, end and length of the recording and of the sleep.
// The caller formats every value; the section places it.

#include "print/print_section.h"

class CRecordingTimeSection : public CPrintSection {
public:
    CRecordingTimeSection();
    ~CRecordingTimeSection() override;

    // The cells Draw writes, in drawing order.
    static std::vector<SectionCell> Cells(const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6);
    int Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
