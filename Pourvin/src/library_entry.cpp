// The shared library's entry: its application object binds the report
// library, the conversion object and the file-and-folder object when the
// library is loaded and releases them when it is unloaded.

#include <new>

#include "Pourvin/src/fill_data_object.h"
#include "Pourvin/src/pourvin_app.h"

namespace {

struct LoadedApp {
    LoadedApp() { app.InitInstance(); }
    pourvin::PourvinApp app;
};

LoadedApp theApp;

}  // namespace

ENGINE_EXPORT IFillData* CreateRptFillDataObject() { return new (std::nothrow) pourvin::FillDataObject; }
