#pragma once

// Every section and chart of the printed reports drawn with sample values,
// for a person to look at: one PNG per piece and one PDF with all of them.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/gdi/dc.h"

struct ReportPiece {
    QString name;      // file name without extension
    int width;   // the picture's size, at the proportions a report page gives it
    int height;
    std::function<void(platform::CDC*, platform::CRect)> draw;
};

std::vector<ReportPiece> SampleReportPieces();

// Writes "<name>.png" for each piece and "pieces.pdf" into the folder (made
// when missing). The written paths in order; false with a message when a
// file could not be written.
bool WriteReportPieces(const QString& folder, QStringList* written, QString* error);
