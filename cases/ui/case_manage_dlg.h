#pragma once

// The case library: every case of the case table newest first, the selected
// case's patient data to edit and save (table row and recording header), its
// photo, export of recordings, deleting cases with their folders, and opening
// one case in the main window.

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>

class CCaseLibrary;
class CDbConnection;
class CCaseListCtrl;
class CPaintedLabel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class CCaseManageDlg : public QDialog {
public:
    enum {
        IDD = 139,
        IDC_LIST = 1023,
        IDC_PID = 1014,
        IDC_NAME = 1011,
        IDC_SURNAME = 1012,
        IDC_AGE = 1013,
        IDC_SEX = 1022,
        IDC_BIRTH = 1044,
        IDC_HEIGHT = 1015,
        IDC_WEIGHT = 1016,
        IDC_BMI = 1111,
        IDC_REMARK = 1049,
        IDC_RECORD_PHYSICIAN = 1131,
        IDC_DIAGNOSE_PHYSICIAN = 1019,
        IDC_HOSPITAL_NO = 1020,
        IDC_BED_NO = 1021,
        IDC_PHOTO = 1128,
        IDC_CHOOSE_PHOTO = 1126,
        IDC_EXPORT = 1122,
        IDC_OPEN = 1026,
        IDC_DELETE = 1025,
        IDC_SAVE = 1024,
        IDC_CANCEL = 2,
        IDC_WAIT_TEXT = 1053,
        IDC_GROUP = 1078,
    };
    // Rows filled at once; the rest follow on timer 1.
    static constexpr int kFirstRows = 100;

    // openCase posts the open request (WM_USER+201, the case ID) to the main
    // window. Connection and case root default to the program's.
    explicit CCaseManageDlg(QWidget* parent = nullptr, std::function<void(int)> openCase = {},
                            CDbConnection* connection = nullptr, const QString& caseRoot = QString());
    ~CCaseManageDlg() override;

    void OnSaveCase();
    void OnDeleteCase();
    void OnOpenSelectedCase();
    void OnExportRecordings();
    void OnChoosePhoto();
    void OnKillFocusAge();
    void OnKillFocusHeight();
    void OnKillFocusWeight();
    void OnBirthDateChange();

    // Rows start.. of the table, end -1 for all the rest; the table's case
    // count, or -1 when the query fails (the list unchanged).
    int FillCaseList(int start, int end);
    bool Timer1Active() const { return m_timer1.isActive(); }
    int CurrentSelection() const { return m_nCurSel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void SetLanguageTexts();
    void OnTimer();
    void OnListSelectionChanged();
    void LoadCase(int id);
    void SelectFirstRow();
    void EnableCaseButtons(bool enable);
    void ShowBmi();
    QString CaseRoot() const;

    std::function<void(int)> m_openCase;
    CDbConnection* m_connection;
    std::unique_ptr<CCaseLibrary> m_library;

    int m_nCurSel = -1;
    bool m_bPhotoChanged = false;
    QString m_strPhotoPath;
    int m_bInitialised = 0;
    QDateTime m_tBirthDate;
    QDateTime m_tRecordStart;
    QDateTime m_tRecordEnd;
    QTimer m_timer1;

    CCaseListCtrl* m_list;
    CPaintedLabel* m_photo;
    QDateEdit* m_birth;
    QComboBox* m_sex;
    QSpinBox* m_weight;
    QSpinBox* m_height;
    QSpinBox* m_age;
    QLineEdit* m_name;
    QLineEdit* m_pid;
    QLineEdit* m_surname;
    QPlainTextEdit* m_remark;
    QLineEdit* m_recordPhysician;
    QLineEdit* m_diagnosePhysician;
    QLineEdit* m_hospitalNo;
    QLineEdit* m_bedNo;
    QLineEdit* m_bmi;
    QLabel* m_waitText;
    QList<QPushButton*> m_caseButtons;  // 1126, 1026, 1025, 1024, 1122
};
