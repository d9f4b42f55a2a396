#pragma once

// The case window's report view command (32793) for the open case: saves the
// events, writes the report results of the model word and hands over: for
// TX41 to the TX41 print preview (installed by the printed reports; until
// then the user is told the results were written), for QEL310, QEL320 and
// TX46 to the report host program "vantorix-report" with "Cnf.start".

#include <QString>
#include <functional>

void OnReportView();

// Before the print preview (32779): saves the events and writes the results
// the model's print view reads, so the preview shows the latest edits. Fails
// only when the events cannot be saved (told); files that cannot be written
// are told and the preview shows what there is.
bool WritePrintPreviewResults();

// Installs OnReportView as the case frame's handler of the command.
void InstallReportViewCommand();

// The TX41 print preview; true when it opened. Empty: none yet.
void SetTx41PreviewHandler(std::function<bool()> preview);

// The report host: the program file and a starter (tests replace it).
// The starter returns false when the program could not be started.
QString ReportHostProgram();
void SetReportHostStarter(std::function<bool(const QString& program, const QString& cnfStart)> starter);
