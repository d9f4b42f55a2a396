#pragma once

// The report header a physician adds to a printed report: title, diagnosis,
// diagnosing and auditing physician, audit flag and report date. Kept per case
// in "DiagnoseResult.ini" and, for the title and physicians, as defaults for new
// cases in "SysSetting.ini" (section "Report Title" in both).

#include <QDateTime>
#include <QString>

struct ReportHeader {
    QString strTitle;
    QString strDiagnose;
    QString strPhysician;
    QString strAudit;
    QDateTime dtReportDate;  // only the date part is used
    int bAudit = 0;
};

// Empty texts, no date, audit off at start-up. Whoever shows or draws a header
// fills it with LoadCaseReportHeader of its own case first, so no diagnosis
// leaks from one case into the next.
extern ReportHeader g_ReportHeader;
void ResetReportHeader();

// <program folder>/Case/<id>/DiagnoseResult.ini
QString ReportHeaderPath(int caseId);
// <program folder>/SysSetting.ini
QString ReportHeaderDefaultsPath();

// The title a report prints for the stored one: the user's own title as
// typed; a missing title, or the title a language file ships, in the current
// language.
QString ReportTitleText(const QString& stored);
// The title kept for new cases in SysSetting.ini, through ReportTitleText.
QString DefaultReportTitle();

// Reads the eight keys (the title through ReportTitleText); year, month and day that form no date give an invalid
// date.
void LoadReportHeader(const QString& path, ReportHeader* header);
// Writes title, Physician, Audit, bAudit, Diagnose, ReportYear/Month/Day.
// False when the file could not be written.
bool SaveReportHeader(const QString& path, const ReportHeader& header);

// The header a report of the case draws: the case's file when it exists, else
// the defaults of SysSetting.ini (title, physicians, audit flag) with today's
// date and an empty diagnosis.
ReportHeader LoadCaseReportHeader(int caseId);
// Stores the defaults kept for new cases (title, Physician, Audit, bAudit).
bool SaveReportHeaderDefaults(const ReportHeader& header);

// The automatic diagnosis: the respiration sentence by AHI class, the ODI
// sentence, the SpO2 sentence by SpO2 class (a class outside 0..3 adds
// nothing).
QString AutoDiagnosisText(int ahiClass, double ahi, double odi, int spo2Class, int lowestSpO2);
