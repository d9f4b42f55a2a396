#pragma once

// The breath analysis block of the QEL report's first page: a framed grid of
// sixteen rows, label-and-value lines above and the counts by body position
// below, from the case's "breath.res".

#include <QString>

#include "platform/gdi/dc.h"
#include "print/qel_page_items.h"
#include "results/result_cache_files.h"

// "--%" for 255 (no value), else the number and "%".
QString QelPercentText(int value);
// "<0.01%" below 0.01 (zero and negatives included), else two decimals and "%".
QString QelSmallPercentText(double value);

QelPageItems LayoutQelBreathSection(const QelBreathResult& breath, const platform::CRect& box);

// Reads "<case folder>res/breath.res" into *record when it opens (else the
// record stays as it was) and draws the section from the record.
void DrawQelBreathSection(platform::CDC* dc, const platform::CRect& box, const QString& caseFolder,
                          QelBreathResult* record);
