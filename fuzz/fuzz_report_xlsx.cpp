// The spreadsheet export's reading of its template: the input is the
// Report.xlsx package the export opens, fills and saves.
#include "Sheltra/export_excel_func.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("Report.xlsx"), data, size);
    CExportExcelFunc excel;
    if (excel.InitExcel(path) != 1) return 0;
    excel.FillRowColInfo(2, 1, QStringLiteral("Patient"));
    excel.FillRowColInfo(3, 4, QStringLiteral("王小明"));
    excel.FillRowColInfo(1048576, 16384, QStringLiteral("last"));
    excel.DistroyExcel();
    return 0;
}
