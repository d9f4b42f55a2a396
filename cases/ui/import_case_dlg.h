#pragma once

// The import of one recorder file: the patient data the importer read, to
// check and complete, the recording start to adjust, then the run on a worker
// with its progress; a finished import loads the new case and may open it.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "cases/case_record.h"
#include "cases/import_data.h"
#include "cases/import_run.h"

class CDbConnection;
class CPercentBar;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

class CImportCaseDlg : public QDialog {
public:
    enum {
        IDD = 141,
        IDC_NAME = 1012,
        IDC_SURNAME = 1150,
        IDC_PATIENT_ID = 1013,
        IDC_SEX = 1022,
        IDC_AGE = 1014,
        IDC_BIRTH = 1054,
        IDC_HEIGHT = 1015,
        IDC_WEIGHT = 1016,
        IDC_BMI = 1017,
        IDC_HOSPITAL_NO = 1020,
        IDC_BED_NO = 1021,
        IDC_DIAGNOSE_PHYSICIAN = 1019,
        IDC_START_DATE = 1064,
        IDC_START_TIME = 1065,
        IDC_RECORD_PHYSICIAN = 1131,
        IDC_END_DATE = 1066,
        IDC_END_TIME = 1067,
        IDC_TOTAL_TIME = 1069,
        IDC_REMARK = 1050,
        IDC_FILE_PATH = 1049,
        IDC_PROGRESS = 1062,
        IDC_PROGRESS_LABEL = 1061,
        IDC_DIRECT_OPEN = 1070,
        IDC_REFILL = 1024,
        IDC_IMPORT = 1063,
        IDC_EXIT = 2,
        IDC_GROUP = 1078,
    };
    // Free space the case root's file system must have for an import.
    static constexpr qint64 kRequiredFreeBytes = 167772160;

    // openCase posts the open request (WM_USER+201, the case ID) to the main
    // window. Connection and case root default to the program's.
    CImportCaseDlg(const QString& recordingPath, const CCaseRecord& record, QWidget* parent = nullptr,
                   std::function<void(int)> openCase = {}, CDbConnection* connection = nullptr,
                   const QString& caseRoot = QString());
    ~CImportCaseDlg() override;

    // The model word the card is imported as (the import command's choice);
    // by default the one the card's content gives. The open case's own word
    // is left as it is.
    void SetModel(const QString& model) {
        m_strModel = model;
        m_cardCheck = CheckCard(m_strModel, m_strPath);
    }
    const QString& Model() const { return m_strModel; }
    // Tests: the converter the run uses instead of the importer factory.
    void SetConverter(ImportConverter converter) {
        m_converter = converter;
        m_run->SetConverter(std::move(converter));
    }
    CImportRun& Run() { return *m_run; }
    bool Running() const { return m_timer1.isActive(); }
    const CCaseRecord& Record() const { return m_record; }
    int Duration() const { return m_nDuration; }

    void FillFromRecord();
    void OnImport();
    // Exit, Escape and the close box: cancel; a run going closes the dialog
    // once its worker has stopped.
    void reject() override;

private:
    void OnInitDialog();
    void OnImportTimer();
    void OnStartDateChange();
    void OnStartTimeChange();
    void OnBirthDateChange();
    void OnKillFocusAge();
    void ShowBmi();
    void ShowEnd(const QDateTime& end);
    QDateTime StartFromPickers() const;
    // Reads the controls into the record.
    void ControlsToRecord();

    int m_nDuration = 0;
    int m_bInitialised = 0;
    QString m_strPath;
    QString m_strModel;  // the model word the card is imported as
    CardCheck m_cardCheck;  // what the card lacks, found when the dialog opens
    // Asks before a card without its start or cut short is imported; false
    // when the user does not want it.
    bool ConfirmCard(const CCaseRecord& record);
    CCaseRecord m_record;
    std::function<void(int)> m_openCase;
    QString m_caseRoot;
    QString m_connectionText;
    std::unique_ptr<CImportRun> m_run;
    ImportConverter m_converter;  // the tests' converter, kept for a second run
    ImportRunInput m_lastInput;
    // After a run found the card already in the library: asks, and on Yes imports it again.
    void OfferDuplicate();
    QTimer m_timer1;
    bool m_bRunStarted = false;
    bool m_bFailureShown = false;

    QLineEdit* m_name;
    QLineEdit* m_pid;
    QComboBox* m_sex;
    QSpinBox* m_age;
    QDateEdit* m_birth;
    QSpinBox* m_height;
    QSpinBox* m_weight;
    QLineEdit* m_bmi;
    QLineEdit* m_hospitalNo;
    QLineEdit* m_bedNo;
    QLineEdit* m_diagnosePhysician;
    QLineEdit* m_recordPhysician;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    QLineEdit* m_totalTime;
    QPlainTextEdit* m_remark;
    QLineEdit* m_filePath;
    CPercentBar* m_progress;
    QLabel* m_progressLabel;
    QCheckBox* m_directOpen;
    QPushButton* m_import;
};
