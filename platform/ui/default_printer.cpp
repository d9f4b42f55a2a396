#include "platform/ui/default_printer.h"

#include <QPageLayout>
#include <QPrinter>

namespace platform {

QPrinter& DefaultPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);  // never destroyed: outlives every view
    return *printer;
}

void SetDefaultPrinterPortrait() { DefaultPrinter().setPageOrientation(QPageLayout::Portrait); }

}  // namespace platform
