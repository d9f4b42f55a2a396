#include "print/ui/print_view_driver.h"

#include "print/print_job.h"

int PrintViewOnPrinter(CWrapperView* view, QPrinter* printer) { return RunPrintJob(view, printer, false); }
