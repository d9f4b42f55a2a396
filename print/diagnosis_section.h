#pragma once

// The diagnosis block of the QEL report's first page: a frame with a centred
// heading, the physician's diagnosis text wrapped at word boundaries and cut
// at the frame, and a signature line with the physician and the report date.

#include "platform/gdi/dc.h"
#include "results/report_header.h"

struct DiagnosisSectionPlaces {
    QPoint physician;   // top-left of the physician text
    QPoint date;        // top-left of the date text
    QRectF textArea;    // where the diagnosis text is laid out
};

// Places in the box for a page font of that character height.
DiagnosisSectionPlaces DiagnosisSectionLayout(const platform::CRect& box, int fontHeight);

// Draws the section from the header in the DC's current font and pen.
void DrawDiagnosisSection(platform::CDC* dc, const platform::CRect& box, const ReportHeader& header);
