#pragma once

// The SpO2 and body-position table of the QEL report's first page: the SpO2
// figures on one line, then five SpO2 bands (80-89 % down to below 50 %)
// crossed with the body-position rows, every figure pre-formatted in the
// case's "spo2.res".

#include <QString>

#include "platform/gdi/dc.h"
#include "print/qel_page_items.h"
#include "results/result_cache_files.h"

// The split-row cells of the band columns are marked for the small font.
QelPageItems LayoutSpO2PositionTable(const QelSpO2Result& spo2, const platform::CRect& box);

// Reads "<case folder>res/spo2.res" into *record and draws the table, the
// split-row cells in smallFont. A file that does not open draws nothing and
// leaves the record (false).
bool DrawSpO2PositionTable(platform::CDC* dc, const platform::CRect& box, const QString& caseFolder,
                           const platform::LOGFONT* smallFont, QelSpO2Result* record);
