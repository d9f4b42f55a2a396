#pragma once

// Pourvin's application object: it binds the report library, the conversion
// object and the file-and-folder object into the library's globals, in that
// order, and releases them once each in the same order.

#include "engine/factory_object.h"

class IConversion;
class IFileDir;
class IReportLibrary;

namespace pourvin {

class PourvinApp {
public:
    using LibFactory = IReportLibrary* (*)();
    using ConvFactory = IConversion* (*)();
    using FileDirFactory = IFileDir* (*)();

    PourvinApp() = default;
    PourvinApp(const PourvinApp&) = delete;
    PourvinApp& operator=(const PourvinApp&) = delete;
    ~PourvinApp() { ExitInstance(); }

    // The factories are the linked ones unless given.
    void InitInstance(LibFactory lib = nullptr, ConvFactory conv = nullptr, FileDirFactory fileDir = nullptr);
    void ExitInstance();

private:
    engine::FactoryObjectOwner m_owner;
};

}  // namespace pourvin
