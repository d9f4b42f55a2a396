#include "Folvane/src/report_library_app.h"

#include "Folvane/src/folvane_globals.h"
#include "engine/file_dir_object.h"
#include "engine/i_conversion.h"

namespace folvane {

void ReportLibraryApp::InitInstance(ConvFactory conv, FileDirFactory fileDir) {
    ExitInstance();
    g_pConvObject = m_owner.Adopt((conv != nullptr ? conv : &CreateConvObject)());
    g_pFileDirObject = m_owner.Adopt((fileDir != nullptr ? fileDir : &engine::CreateFileDirObject)());
}

void ReportLibraryApp::ExitInstance() {
    m_owner.ReleaseAll();
    g_pConvObject = nullptr;
    g_pFileDirObject = nullptr;
}

}  // namespace folvane
