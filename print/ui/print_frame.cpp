#include "print/ui/print_frame.h"

#include "app/app_globals.h"

CPrintFrame::CPrintFrame() : m_strViewClass(ViewClassFor(g_strProject)) {}

QString CPrintFrame::ViewClassFor(const QString& project) {
    auto is = [&](const char* w) { return project.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
    if (is("TX41")) return QStringLiteral("CTx41PrintView");
    if (is("QEL310")) return QStringLiteral("CQelPrintView");
    if (is("QEL320") || is("PSG")) return QStringLiteral("CQel320PrintView");
    if (is("TX46")) return QStringLiteral("CTX46PrintView");
    return QStringLiteral("CTx41PrintView");
}

int CPrintFrame::OnFilePrintPreview() {
    // The report views and their preview come with the printed reports.
    return 0;
}
