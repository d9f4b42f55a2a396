#include "print/tx41_cache_readers.h"

#include "results/result_cache_files.h"

void LoadPatientInfo(const QString& caseFolder, tPRINT_REPORT_INFO_TX41* record) {
    if (!record) return;
    ReadResultRecord(ResultFilePath(caseFolder, QStringLiteral("patientInf.res")), &record->PatientInfo,
                     &StreamInPatientInfo);
}

void LoadDuration(const QString& caseFolder, tPRINT_REPORT_INFO_TX41* record) {
    if (!record) return;
    ReadResultRecord(ResultFilePath(caseFolder, QStringLiteral("DurationTime.res")), &record->Duration,
                     &StreamInDuration);
}
