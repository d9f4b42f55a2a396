#pragma once

// The report date after its caption, from the left.
// The caller formats every value; the section places it.

#include "print/print_section.h"

class CStartDateSection : public CPrintSection {
public:
    CStartDateSection();
    ~CStartDateSection() override;

    // The cells Draw writes, in drawing order.
    static std::vector<SectionCell> Cells(const QString& value1);
    int Draw(platform::CDC* dc, platform::CRect outer, const QString& value1);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
