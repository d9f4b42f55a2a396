// The shared library's entry: its application object binds the fill-data
// object and the file-and-folder object when the library is loaded and
// releases them when it is unloaded.

#include <new>

#include "Glimbert/src/glimbert_app.h"
#include "Glimbert/src/image_output_object.h"

namespace {

struct LoadedApp {
    LoadedApp() { app.InitInstance(); }
    glimbert::GlimbertApp app;
};

LoadedApp theApp;

}  // namespace

ENGINE_EXPORT IOutputImage* CreateRptOutputImageObject() { return new (std::nothrow) glimbert::ImageOutputObject; }
