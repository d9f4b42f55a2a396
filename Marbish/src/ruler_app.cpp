#include "Marbish/src/ruler_app.h"

#include "Marbish/src/marbish_globals.h"
#include "engine/i_conversion.h"

namespace marbish {

void RulerApp::InitInstance(ConvFactory conv) {
    ExitInstance();
    g_pConvObject = m_owner.Adopt((conv != nullptr ? conv : &CreateConvObject)());
}

void RulerApp::ExitInstance() {
    m_owner.ReleaseAll();
    g_pConvObject = nullptr;
}

}  // namespace marbish
