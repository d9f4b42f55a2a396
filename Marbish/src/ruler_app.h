#pragma once

// Marbish's application object: binds the conversion object when the library
// is loaded and releases it once when the library is unloaded.

#include "engine/factory_object.h"

class IConversion;

namespace marbish {

class RulerApp {
public:
    using ConvFactory = IConversion* (*)();

    RulerApp() = default;
    RulerApp(const RulerApp&) = delete;
    RulerApp& operator=(const RulerApp&) = delete;
    ~RulerApp() { ExitInstance(); }

    // Binds the conversion object (the linked factory unless one is given).
    void InitInstance(ConvFactory conv = nullptr);
    void ExitInstance();

private:
    engine::FactoryObjectOwner m_owner;
};

}  // namespace marbish
