// The report library's reading of a template as the report host and the
// template commands use it: loaded, laid out for the screen and page 1 drawn.
#include <QGuiApplication>
#include <cstdlib>

#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/view_params.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);  // fonts need the application
    static folvane::ReportLibraryApp library;
    library.InitInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("t.rptf"), data, size);
    auto* library = new folvane::ReportLibrary;
    library->SetTemplatePath(path);
    library->LoadTemplate();
    if (library->LastError().isEmpty() && library->GetPageCount() > 0) {
        folvane::ViewParams view;
        view.UpdateFlags = folvane::kViewMode | folvane::kViewOrigin | folvane::kViewReplace | folvane::kViewScreenGeometry;
        view.MeasureUnit = 1;
        view.PixelsPerMmH = view.PixelsPerMm = 0.5;  // a small page keeps each run short
        view.Zoom = 1.0;
        library->SetViewParams(&view);
        library->UpdateView();
        folvane::PageImageRequest request;
        request.PageIndex = 0;
        request.Format = folvane::kImageBmp;
        request.Path = fuzz::Folder() + QStringLiteral("/page.bmp");
        library->SavePageImage(&request);
    }
    library->ObjectRelease();
    return 0;
}
