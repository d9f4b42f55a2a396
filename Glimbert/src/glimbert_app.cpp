#include "Glimbert/src/glimbert_app.h"

#include "Glimbert/src/glimbert_globals.h"
#include "engine/file_dir_object.h"
#include "engine/i_fill_data.h"

namespace glimbert {

IFillData* g_pFillData = nullptr;
IFileDir* g_pFileDir = nullptr;

void GlimbertApp::InitInstance(FillFactory fill, FileDirFactory fileDir) {
    ExitInstance();
    g_pFillData = m_owner.Adopt((fill != nullptr ? fill : &CreateRptFillDataObject)());
    g_pFileDir = m_owner.Adopt((fileDir != nullptr ? fileDir : &engine::CreateFileDirObject)());
}

void GlimbertApp::ExitInstance() {
    m_owner.ReleaseAll();
    g_pFillData = nullptr;
    g_pFileDir = nullptr;
}

}  // namespace glimbert
