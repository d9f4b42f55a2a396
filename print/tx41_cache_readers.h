#pragma once

// The two blocks of the TX41 report record read from the case's result cache
// files before its pages are printed. A missing or damaged file leaves the
// block as it was.

#include <QString>

#include "results/report_info_tx41.h"

// "<case folder>res/patientInf.res" into the patient block.
void LoadPatientInfo(const QString& caseFolder, tPRINT_REPORT_INFO_TX41* record);
// "<case folder>res/DurationTime.res" into the duration block.
void LoadDuration(const QString& caseFolder, tPRINT_REPORT_INFO_TX41* record);
