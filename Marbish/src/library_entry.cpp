// The shared library's entry: its application object binds the conversion
// object at load and releases it at unload; the one export makes rulers.

#include <new>

#include "Marbish/src/ruler_app.h"
#include "Marbish/src/ruler_renderer.h"

namespace {

struct LoadedApp {
    LoadedApp() { app.InitInstance(); }
    marbish::RulerApp app;
};

LoadedApp theApp;

}  // namespace

ENGINE_EXPORT IRuler* CreateRulerObject() { return new (std::nothrow) marbish::RulerRenderer; }
