// The shared library's entry: its application object binds the services when
// the library is loaded and releases them when it is unloaded; the one export
// makes library objects.

#include <new>

#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"

namespace {

struct LoadedApp {
    LoadedApp() { app.InitInstance(); }
    folvane::ReportLibraryApp app;
};

LoadedApp theApp;

}  // namespace

ENGINE_EXPORT IReportLibrary* CreateRptLibObject() { return new (std::nothrow) folvane::ReportLibrary; }
