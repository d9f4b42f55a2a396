#pragma once

// The longest apnea and hypopnea: duration, time of day, lowest SpO2.
// The caller formats every value; the section places it.

#include "print/print_section.h"

class CLongestEventSection : public CPrintSection {
public:
    CLongestEventSection();
    ~CLongestEventSection() override;

    // The cells Draw writes, in drawing order.
    static std::vector<SectionCell> Cells(const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6);
    int Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3, const QString& value4, const QString& value5, const QString& value6);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
