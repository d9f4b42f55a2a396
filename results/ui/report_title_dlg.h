#pragma once

// The report header dialog: title, diagnosis (with the glossary), diagnosing
// and auditing physician, audit flag and report date of the open case.

#include <QDialog>
#include <functional>

#include "results/report_header.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the hidden automatic-diagnosis button composes its sentences from.
struct AutoDiagnosisValues {
    int nAHIClass = -1;
    double fAHI = 0;
    double fODI = 0;
    int nSpO2Class = -1;
    int nLowestSpO2 = 0;
};

class CReportTitleDlg : public QDialog {
public:
    enum {
        IDD = 223,
        IDC_TITLE = 1218,
        IDC_DIAGNOSE = 1028,
        IDC_GLOSSARY = 1024,
        IDC_PHYSICIAN = 1011,
        IDC_DATE = 1107,
        IDC_STATUS = 1022,
        IDC_GROUP = 1152,
        IDC_TITLE_LABEL = 1217,
        IDC_DATE_LABEL = 1109,
        IDC_PHYSICIAN_LABEL = 1108,
        IDC_STATUS_LABEL = 1111,
        IDC_AUDIT = 1012,
        IDC_AUDIT_CHECK = 1154,
        IDC_AUTO = 1025,
    };

    // caseId names the case folder whose DiagnoseResult.ini is edited;
    // casePhysician fills the physician field when the header names none.
    CReportTitleDlg(int caseId, const QString& casePhysician, QWidget* parent = nullptr);

    // The print frame's current report, for the automatic diagnosis; none
    // leaves the diagnosis empty when that button is used.
    void SetAutoDiagnosisSource(std::function<bool(AutoDiagnosisValues*)> source) { m_autoSource = std::move(source); }

    void accept() override;
    void OnGlossary();
    void OnAutoDiagnosis();

private:
    void ApplyLanguageTexts();

    int m_nCaseId;
    QString m_strCasePhysician;
    QLineEdit* m_title;
    QPlainTextEdit* m_diagnose;
    QLineEdit* m_physician;
    QLineEdit* m_audit;
    QCheckBox* m_auditCheck;
    QDateEdit* m_date;
    QComboBox* m_status;
    QPushButton* m_glossary;
    QPushButton* m_auto;
    std::function<bool(AutoDiagnosisValues*)> m_autoSource;
};
