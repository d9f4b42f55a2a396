#pragma once

// The open case's patient and recording data, read-only.

#include <QDateTime>
#include <QDialog>

class CCaseRecord;

class CCaseInfoDlg : public QDialog {
public:
    enum {
        IDD = 219,
        IDC_NAME = 1012,
        IDC_PATIENT_ID = 1013,
        IDC_SEX = 1018,
        IDC_AGE = 1014,
        IDC_BIRTH = 1054,
        IDC_HEIGHT = 1015,
        IDC_WEIGHT = 1016,
        IDC_BMI = 1017,
        IDC_HOSPITAL_NO = 1020,
        IDC_BED_NO = 1021,
        IDC_DIAGNOSE_PHYSICIAN = 1019,
        IDC_RECORD_PHYSICIAN = 1131,
        IDC_START_DATE = 1064,
        IDC_START_TIME = 1065,
        IDC_END_DATE = 1066,
        IDC_END_TIME = 1067,
        IDC_TOTAL_TIME = 1069,
        IDC_GROUP = 1078,
        IDC_OK = 1024,
    };

    // Shows the record (the open case's, g_patientInfo, by default).
    explicit CCaseInfoDlg(QWidget* parent = nullptr);
    CCaseInfoDlg(const CCaseRecord& record, QWidget* parent = nullptr);

private:
    void OnInitDialog(const CCaseRecord& record);
};

// The recording length "%dH.%dM.%dS." (an hour or more), "%dM.%dS." or
// "%dS."; empty when start or end is not a valid time or end lies before start.
QString RecordingLengthText(const QDateTime& start, const QDateTime& end);
