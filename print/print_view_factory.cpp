#include "print/print_view_factory.h"

#include "app/recorder_model.h"
#include "print/qel320_print_view.h"
#include "print/qel_print_view.h"
#include "print/tx41_print_view.h"
#include "print/tx46_print_view.h"

QString PrintViewClassFor(const QString& project) {
    return QLatin1String(RecorderModelOrDefault(project).printView);
}

std::unique_ptr<CPrintView> CreatePrintView(const QString& viewClass) {
    // One line per model view; each view's file makes its own class.
    if (viewClass == QLatin1String("CTx41PrintView")) return std::make_unique<CTx41PrintView>();
    if (viewClass == QLatin1String("CQelPrintView")) return std::unique_ptr<CPrintView>(CQelPrintView::CreateObject());
    if (viewClass == QLatin1String("CQel320PrintView")) return std::unique_ptr<CPrintView>(CQel320PrintView::CreateObject());
    if (viewClass == QLatin1String(CTX46PrintView::ClassName())) return std::make_unique<CTX46PrintView>();
    return nullptr;
}
