#pragma once

// The SpO2 statistics grid: a header row and eleven rows of a label and two
// values. The caller formats the texts; the table formats nothing.

#include <QStringList>

#include "print/print_section.h"

class CTypeDataTable : public CPrintSection {
public:
    CTypeDataTable();
    ~CTypeDataTable() override;

    // texts[0..21] are the caller's texts 1 to 22 (missing ones are empty).
    static std::vector<SectionCell> Cells(const QStringList& texts);
    int DrawSpO2Table(platform::CDC* dc, int left, int top, int right, int bottom, const QStringList& texts);

    const CReportTable& Table() const { return m_table; }

private:
    CReportTable m_table;
};
