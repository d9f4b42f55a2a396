// The event file of a case (all.evt).
#include "analysis/event_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EventStore store;
    QString error;
    if (store.Deserialize(fuzz::Bytes(data, size), &error)) (void)store.Serialize();
    return 0;
}
