#pragma once

#include <QString>

namespace platform {

// The program folder: VANTORIX_HOME when it is set, else the folder of the
// running executable. Never ends with a separator.
QString ProgramFolder();

}  // namespace platform
