#include "Folvane/src/fig_bezier.h"

namespace folvane {

std::vector<const char*> BezierPathTypes(int count) {
    std::vector<const char*> types;
    if (!IsBezierChain(count)) return types;
    types.push_back("move");
    for (int i = 1; i < count; i += 3) {
        types.push_back("control");
        types.push_back("control");
        types.push_back("curve");
    }
    return types;
}

}  // namespace folvane
