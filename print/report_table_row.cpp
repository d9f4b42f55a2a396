#include "print/report_table_row.h"

CReportTableRow::~CReportTableRow() = default;
