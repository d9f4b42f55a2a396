#pragma once

// Runs a print view over a paged device in the framework's order: prepare,
// begin (fonts), every page from the first to the job's last, end (fonts
// deleted). The same order serves a printer, a preview and a PDF.

#include <QPagedPaintDevice>

#include "print/wrapper_view.h"

// The number of pages drawn; 0 when preparation refused or the device could
// not be painted on.
int RunPrintJob(CWrapperView* view, QPagedPaintDevice* device, bool preview = false);
