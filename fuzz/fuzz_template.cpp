// The report template reader.
#include <string>

#include "Folvane/src/template_document.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folvane::TemplateDocument doc;
    folvane::ParseTemplate(std::string(reinterpret_cast<const char*>(data), size), doc);
    return 0;
}
