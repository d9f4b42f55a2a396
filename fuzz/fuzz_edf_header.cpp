// The EDF header reader and its layout check.
#include "cases/edf_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("GET_WAVE.dt"), data, size);
    CEdfFile edf;
    if (edf.Open(path) == 1) {
        (void)edf.CheckLayout();
        (void)edf.Header().RecordCount();
        (void)edf.Header().RecordDuration();
    }
    return 0;
}
