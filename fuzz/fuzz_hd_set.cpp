// The HD reader: the first two bytes split the input into the head file and
// one part file, then every block of the set is read.
#include "cases/data_file_ver2_manage.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t headSize = std::min<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
    const QString head = fuzz::WriteInput(QStringLiteral("NIGHT.hd"), data + 2, headSize);
    fuzz::WriteInput(QStringLiteral("NIGHT_001.SEG"), data + 2 + headSize, size - 2 - headSize);
    CDataFileVer2Manage reader;
    if (reader.OpenCaseFile(head) != 1) return 0;
    HdBlock block;
    int bytes = 0;
    if (reader.GetFirstBlock(&block, &bytes) != 1) return 0;
    for (int i = 0; i < 100000 && bytes > 0; ++i)
        if (reader.GetNextBlock(&block, &bytes) != 1) break;
    return 0;
}
