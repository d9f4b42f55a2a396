#pragma once

// Fills a copy of the report spreadsheet template with one case: cell texts
// written into the sheet named "sheet1" (any case), each keeping the
// template's cell style, and up to three pictures anchored over fixed cell
// ranges. The workbook file (.xlsx) is edited in memory and saved by
// DistroyExcel through a temporary file and a rename. Nothing is thrown; one
// thread uses an object from construction to destruction.

#include <QString>
#include <memory>

#include "results/report_info_tx41.h"

#define SHELTRA_EXPORT __attribute__((visibility("default")))

class XlsxPackage;
class TiXmlDocument;

class SHELTRA_EXPORT CExportExcelFunc {
public:
    CExportExcelFunc();
    CExportExcelFunc(const CExportExcelFunc& other);
    CExportExcelFunc& operator=(const CExportExcelFunc& other);
    virtual ~CExportExcelFunc();

    // Opens the workbook at path (a copy of the template). 1, or -1 when it is
    // no workbook or holds no sheet "sheet1".
    int InitExcel(QString path);
    // Why the last InitExcel gave -1 (a template past the package's bounds,
    // a part that does not parse or nests too deeply, no sheet1).
    QString LastError() const;
    // The text into (row, column) of the current range, 1-based: the sheet
    // from InitExcel on, the range of the last picture after SetExcelInfo.
    // 1, or 0 when nothing is open or the cell is out of the sheet.
    int FillRowColInfo(int row, int column, QString text);
    // The record into its cells, then the patient picture over M3:N6, the
    // breathing trend over K14:N21 and the SpO2 trend over I25:N36. 1; 0 when
    // a cell could not be written; -1 when a picture could not be placed.
    int SetExcelInfo(const tPRINT_REPORT_INFO_TX41& info, QString picture, QString breathPicture,
                     QString spo2Picture);
    // Saves the workbook under its path and closes it. 1, or 0 when it could
    // not be saved (the file then stays as it was).
    int DistroyExcel();
    // Why the last save failed (the file and the reason), when it could not be written.
    QString LastSaveError() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

// The texts the cell map writes (exposed for tests).
namespace sheltra {
SHELTRA_EXPORT QString PercentIntText(int value);
SHELTRA_EXPORT QString PercentFloatText(float value);
SHELTRA_EXPORT QString HmsText(int milliseconds);
SHELTRA_EXPORT QString BmiText(int heightCm, int weightKg);
// "A1" of a 1-based cell; ParseCell the other way (false when it is no cell).
SHELTRA_EXPORT QString CellName(int row, int column);
SHELTRA_EXPORT bool ParseCell(const QString& name, int* row, int* column);
}  // namespace sheltra
