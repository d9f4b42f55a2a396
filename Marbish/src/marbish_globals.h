#pragma once

// The conversion object Marbish binds at load (owned by its application
// object). Every use asks it for its interface anew.

class IConversion;

namespace marbish {

extern IConversion* g_pConvObject;

// The conversion service (id 2), or null when none is bound.
IConversion* Conversion();

}  // namespace marbish
