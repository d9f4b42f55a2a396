#pragma once

// Drives a print view on a real printer or in the print preview, in the
// framework's job order.

#include <QPrinter>
#include <QWidget>

#include "print/wrapper_view.h"

// Prints every page of the view on the printer; the number of pages drawn.
int PrintViewOnPrinter(CWrapperView* view, QPrinter* printer);
// Shows the preview of the view (modal); 0 when there is no view.
int PreviewPrintView(CWrapperView* view, QPrinter* printer, QWidget* parent);
