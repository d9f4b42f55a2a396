// The result cache files (.res): every reader on the same bytes.
#include "fuzz/fuzz_support.h"
#include "results/report_data_record.h"
#include "results/result_cache_files.h"

namespace {

template <typename R>
void Read(const QByteArray& bytes, ResultInStream& (*streamIn)(ResultInStream&, R&)) {
    ResultInStream in(bytes);
    R record{};
    streamIn(in, record);
    (void)in.Ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    Read(bytes, StreamInPatientInfo);
    Read(bytes, StreamInDuration);
    Read(bytes, StreamInBreathResult);
    Read(bytes, StreamInSpO2Result);
    Read(bytes, StreamInPulseResult);
    Read(bytes, StreamInPlethResult);
    Read(bytes, StreamInQelPatientInfo);
    Read(bytes, StreamInQelBreathResult);
    Read(bytes, StreamInQelSpO2Result);
    Read(bytes, StreamInQelPulseResult);
    Read(bytes, StreamInBreathStats);
    Read(bytes, StreamInPosStats);
    Read(bytes, StreamInPulseStats);
    return 0;
}
