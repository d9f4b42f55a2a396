#include "Pourvin/src/handed_over_case.h"

#include "Pourvin/src/pourvin_globals.h"
#include "engine/file_dir_object.h"

namespace pourvin {

LoadReportState DescribeHandedOverCase() {
    // A host outside the library has no file-and-folder object bound.
    engine::FileDirObject dir;
    IFileDir* const bound = g_pFileDir;
    if (bound == nullptr) g_pFileDir = &dir;
    CaseReportLoader loader;
    loader.LoadRpt(nullptr, nullptr);
    g_pFileDir = bound;
    return loader.State();
}

QString HandedOverCaseMessage(const LoadReportState& state) { return state.problems.join('\n'); }

}  // namespace pourvin
