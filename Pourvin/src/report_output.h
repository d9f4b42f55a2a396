#pragma once

// Whole-report output through a fill-data object, shared by the report host
// and the maintainer command: every page through the object's print copy
// onto a paged device (a printer, a PDF file).

#include <QPagedPaintDevice>
#include <QString>

class IFillData;

namespace pourvin {

// Begins printing on the device, prints each page on its own sheet, ends
// printing. False, with the reason, when the device cannot be painted on or
// the report has no page.
bool PrintPages(IFillData* fill, QPagedPaintDevice* device, int physOffsetX, int physOffsetY, QString* error);

// The report as a PDF file of A4 pages.
bool WriteReportPdf(IFillData* fill, const QString& path, QString* error);

// The image format code for a name ("jpg", "gif", "tiff", "png", "bmp") or
// for its number 0-4; -1 for anything else.
int ImageFormatCode(const QString& name);
// The file name extension of a format code (codes outside 0-4 are JPEG).
QString ImageFormatExtension(int code);

}  // namespace pourvin
