#include "print/report_table_cell.h"

CReportTableCell::~CReportTableCell() = default;
