#pragma once

// What a host tells the user before it shows a report: whether the program
// folder holds a handed-over case, and what of it could not be read. It runs
// the case loader's own reading, without a template.

#include <QString>

#include "Pourvin/src/case_report_loader.h"

namespace pourvin {

// Reads the program folder's case configuration file (creating an empty one
// when there is none, as the loader does) and the case it names.
LoadReportState DescribeHandedOverCase();

// One message for the user: empty when the case was read whole.
QString HandedOverCaseMessage(const LoadReportState& state);

}  // namespace pourvin
