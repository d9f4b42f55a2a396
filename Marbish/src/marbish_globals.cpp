#include "Marbish/src/marbish_globals.h"

#include "engine/i_conversion.h"

namespace marbish {

IConversion* g_pConvObject = nullptr;

IConversion* Conversion() { return engine::QueryAs<IConversion>(g_pConvObject, kIidConversion); }

}  // namespace marbish
