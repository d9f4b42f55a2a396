#pragma once

// Highest, lowest and mean pulse after their caption.
// The caller formats every value; the section places it.

#include "print/print_section.h"

class CPulseSection : public CPrintSection {
public:
    CPulseSection();
    ~CPulseSection() override;

    // The cells Draw writes, in drawing order.
    static std::vector<SectionCell> Cells(const QString& value1, const QString& value2, const QString& value3);
    int Draw(platform::CDC* dc, platform::CRect outer, const QString& value1, const QString& value2, const QString& value3);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
