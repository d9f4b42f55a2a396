#pragma once

// Folvane's application object: it binds the conversion object and then the
// file-and-folder object into the library's globals, and releases them in
// that order. Graphics need no start-up here (Qt's painting needs none).

#include "engine/factory_object.h"

class IConversion;
class IFileDir;

namespace folvane {

class ReportLibraryApp {
public:
    using ConvFactory = IConversion* (*)();
    using FileDirFactory = IFileDir* (*)();

    ReportLibraryApp() = default;
    ReportLibraryApp(const ReportLibraryApp&) = delete;
    ReportLibraryApp& operator=(const ReportLibraryApp&) = delete;
    ~ReportLibraryApp() { ExitInstance(); }

    // Binds both services (the factories are the linked ones unless given).
    void InitInstance(ConvFactory conv = nullptr, FileDirFactory fileDir = nullptr);
    // Releases what InitInstance bound, each once, in creation order.
    void ExitInstance();

private:
    engine::FactoryObjectOwner m_owner;
};

}  // namespace folvane
