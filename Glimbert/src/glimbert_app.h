#pragma once

// Glimbert's application object: binds the fill-data object, then the
// file-and-folder object, and releases them once each in that order.

#include "engine/factory_object.h"

class IFileDir;
class IFillData;

namespace glimbert {

class GlimbertApp {
public:
    using FillFactory = IFillData* (*)();
    using FileDirFactory = IFileDir* (*)();

    GlimbertApp() = default;
    GlimbertApp(const GlimbertApp&) = delete;
    GlimbertApp& operator=(const GlimbertApp&) = delete;
    ~GlimbertApp() { ExitInstance(); }

    void InitInstance(FillFactory fill = nullptr, FileDirFactory fileDir = nullptr);
    void ExitInstance();

private:
    engine::FactoryObjectOwner m_owner;
};

}  // namespace glimbert
