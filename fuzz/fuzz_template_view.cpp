// The report library's reading of a template as the report host and the
// template commands use it: loaded, laid out for the screen and page 1 drawn.
#include <QGuiApplication>
#include <cstdlib>

#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/testing/first_page_view.h"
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
    // A small page (0.5 pixels per mm) keeps each run short.
    folvane::testing::ShowFirstPage(library, path, 0.5, folvane::kImageBmp, fuzz::Folder() + QStringLiteral("/page.bmp"));
    library->ObjectRelease();
    return 0;
}
