#include "Folvane/src/report_library.h"

#include "Folvane/src/clipboard_object_list.h"

namespace folvane {

void ReportLibrary::ObjectRelease() {
    ReleaseClipObjects();
    delete this;
}

}  // namespace folvane
