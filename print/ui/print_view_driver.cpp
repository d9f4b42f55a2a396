#include "print/ui/print_view_driver.h"

#include <QPrintPreviewDialog>

#include "print/print_job.h"

int PrintViewOnPrinter(CWrapperView* view, QPrinter* printer) { return RunPrintJob(view, printer, false); }

int PreviewPrintView(CWrapperView* view, QPrinter* printer, QWidget* parent) {
    if (!view || !printer) return 0;
    QPrintPreviewDialog dialog(printer, parent);
    // Each repaint of the preview is one job: fonts made at its start, deleted at its end.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [view](QPrinter* p) { RunPrintJob(view, p, true); });
    dialog.exec();
    return 1;
}
