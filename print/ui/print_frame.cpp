#include "print/ui/print_frame.h"

#include "app/app_globals.h"
#include "print/print_view_factory.h"

CPrintFrame::CPrintFrame() : m_strViewClass(ViewClassFor(g_strProject)) {}

QString CPrintFrame::ViewClassFor(const QString& project) {
    return PrintViewClassFor(project);
}

int CPrintFrame::OnFilePrintPreview() {
    // The report views and their preview come with the printed reports.
    return 0;
}
