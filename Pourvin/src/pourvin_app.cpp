#include "Pourvin/src/pourvin_app.h"

#include "Pourvin/src/pourvin_globals.h"
#include "engine/file_dir_object.h"
#include "engine/i_conversion.h"
#include "engine/i_report_library.h"

namespace pourvin {

void PourvinApp::InitInstance(LibFactory lib, ConvFactory conv, FileDirFactory fileDir) {
    ExitInstance();
    // No rich edit controls to initialise: the host supplies the field editor.
    g_pReportLibrary = m_owner.Adopt((lib != nullptr ? lib : &CreateRptLibObject)());
    g_pConversion = m_owner.Adopt((conv != nullptr ? conv : &CreateConvObject)());
    g_pFileDir = m_owner.Adopt((fileDir != nullptr ? fileDir : &engine::CreateFileDirObject)());
}

void PourvinApp::ExitInstance() {
    m_owner.ReleaseAll();
    g_pReportLibrary = nullptr;
    g_pConversion = nullptr;
    g_pFileDir = nullptr;
}

}  // namespace pourvin
