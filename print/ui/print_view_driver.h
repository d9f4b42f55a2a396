#pragma once

// Drives a print view on a real printer in the framework's job order (the
// preview draws through the same job, see print_preview_view.h).

#include <QPrinter>

#include "print/wrapper_view.h"

// Prints every page of the view on the printer; the number of pages drawn.
int PrintViewOnPrinter(CWrapperView* view, QPrinter* printer);
