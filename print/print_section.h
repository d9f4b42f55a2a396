#pragma once

// The family of report sections: each lays out one report table in design
// units and draws it into any rectangle. The cell texts a section writes are
// worked out by its Cells(), so they can be checked without drawing.

#include <QString>
#include <vector>

#include "print/report_table.h"

struct SectionCell {
    int row = 0;
    int column = 0;
    QString text;
    int align = 1;
    bool subscriptSpO2 = false;
};

class CPrintSection {
public:
    virtual ~CPrintSection();
};

// The common section style: grey frame, "Times New Roman" 110 cells, dotted
// separators, white cells, rows 20 units high.
void SetSectionFrame(CReportTable& table, int width, int height);
void AddSectionColumn(CReportTable& table, const QString& caption, int width, int styleFirst);
void AddSectionRow(CReportTable& table, const QString& caption, int styleFirst, int height = 20);

// DrawGrid, then every cell in order, both with style mode 1.
void DrawSectionCells(CReportTable& table, platform::CDC* dc, platform::CRect outer,
                      const std::vector<SectionCell>& cells);

// A language text of the report pages.
QString ReportText(const char* key, const char* section);
// An age, height or weight as printed: a card without it stores 0, which
// is left blank rather than printed as a measurement.
QString KnownMeasure(int value);
// "%" and the sleep-time caption: the vertical title of the SpO2 charts.
QString SleepShareTitle();
