#pragma once

// The breath block: breath count and mean breath rate after their captions.
// The caller formats every value; the section places it.

#include "print/print_section.h"

class CBreathSection : public CPrintSection {
public:
    CBreathSection();
    ~CBreathSection() override;

    // The cells Draw writes, in drawing order.
    static std::vector<SectionCell> Cells(const QString& value1, const QString& value2);
    int Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
