#include "cases/case_record.h"

#include "app/error_log.h"

CCaseRecord g_patientInfo;

CCaseRecord::CCaseRecord() {
    // One reading of the clock, so a new record's recording length is zero.
    const QDateTime now = QDateTime::currentDateTime();
    m_tBirthDate = now;
    m_tRecordStart = now;
    m_tRecordEnd = now;
}

CCaseRecord::~CCaseRecord() = default;

void SetPatientInfo(const CCaseRecord& record) { g_patientInfo = record; }

void ResetPatientInfo() { g_patientInfo = CCaseRecord(); }

void InstallErrorLogCaseIdentity() {
    SetErrorLogCaseIdentity([] { return ErrorLogCaseIdentity{g_patientInfo.m_nOrderID, g_patientInfo.m_strName}; });
}
