#pragma once

// The spreadsheet export of a TX41 report: the template "Report.xlsx" of the
// program folder copied to the target and filled through the spreadsheet
// library — the caption cells, a few cells computed here, the report record
// and up to three pictures — on a worker thread that reports through one
// status word.

#include <QString>
#include <atomic>
#include <vector>

#include "results/report_header.h"
#include "results/report_info_tx41.h"

// 0 running, 1 done, 2 the workbook could not be opened or saved, 3 the
// template could not be copied, 4 captions, 5 the record, 6 the last cell.
extern std::atomic<int> g_nExportStatus;
// 0..6 dots behind the progress text.
extern std::atomic<int> g_nExportDots;
// Why the last export failed (a file and the reason), or empty.
QString LastExportError();

struct ExportCell {
    int row = 0, column = 0;
    QString text;
};

// Everything the worker needs, taken on the interface thread: the worker
// reads no process-wide object.
struct ExportRequest {
    QString target;
    QString templatePath;   // <program folder>/Report.xlsx
    QString picture;        // the case's pic.*, or empty
    QString breathPicture;  // <picture folder>/breath.bmp
    QString spo2Picture;    // <picture folder>/spo2.bmp
    std::vector<ExportCell> captions;  // in writing order
    std::vector<ExportCell> cells;     // the worker's own cells
    tPRINT_REPORT_INFO_TX41 record;
};

// The caption cells with their language texts, in order.
std::vector<ExportCell> ExportCaptionTexts();
// The worker's own cells of the record (AHI, lowest SpO2, auditor, the four durations).
std::vector<ExportCell> ExportValueCells(const tPRINT_REPORT_INFO_TX41& record);
// The request for a record of the case in caseFolder (its pic.*, the chart
// pictures of pictureFolder, the template and the captions). The chart
// pictures must be the ones drawn for this case (the print side draws them:
// MakeTx41ExportRequest); with no folder the export has none.
ExportRequest MakeExportRequest(const QString& target, const tPRINT_REPORT_INFO_TX41& record, const QString& caseFolder,
                                const QString& pictureFolder = QString());

// The worker: returns its exit code (0, -1 when the template copy failed,
// 1 when an unexpected exception ended it) and sets g_nExportStatus. Why a
// workbook was refused goes to the error log and, when given, into `why`.
int ExportSpreadsheet(const ExportRequest& request, QString* why = nullptr);

// Duration texts of the worker's cells (ms), with the hour, minute and second words.
QString ExportLongDuration(int ms);
QString ExportDashedDuration(int ms);
QString ExportMinuteDuration(int ms);

// The record as the TX41 report shows it: the cache files of the case's res
// folder, with the report header's title, diagnosis, physicians and date.
// false when a cache file is missing or damaged (what could be read is kept).
bool LoadTx41ReportRecord(const QString& caseFolder, const ReportHeader& header, tPRINT_REPORT_INFO_TX41* record);
