// The event-code script: whatever it holds, the codes load or keep their
// defaults, and the caller survives.
#include "analysis/event_codes.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("mark.lua"), data, size);
    EventMarkCodes codes;
    QString error;
    if (codes.Load(path, &error) == 0) {
        for (int i = 0; i < EventMarkCodes::kCount; ++i)
            if (codes[i] != i + 1) __builtin_trap();  // a refused script changed a code
    }
    return 0;
}
