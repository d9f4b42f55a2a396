#include "controls/html_records.h"

#include <cstdint>

namespace html {

void ShareSpanExcess(std::vector<int>& sizes, int first, int span, int outer, bool lastGetsRest) {
    if (span < 1 || first < 0 || first + span > static_cast<int>(sizes.size())) return;
    int64_t sum = 0;  // many wide columns add up past int
    for (int i = first; i < first + span; ++i) sum += sizes[static_cast<size_t>(i)];
    if (sum >= outer) return;
    const int d = static_cast<int>(outer - sum);
    for (int i = first; i < first + span; ++i) sizes[static_cast<size_t>(i)] += d / span;
    sizes[static_cast<size_t>(lastGetsRest ? first + span - 1 : first)] += d % span;
}

bool ShareTableExcess(std::vector<int>& widths, const std::vector<int>& fixed, int excess) {
    int free = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        if (i >= fixed.size() || !fixed[i]) ++free;
    if (free == 0 || excess <= 0) return free > 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i < fixed.size() && fixed[i]) continue;
        const int add = excess / free;
        widths[i] += add;
        excess -= add;
        --free;
    }
    return true;
}

}  // namespace html
