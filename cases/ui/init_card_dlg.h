#pragma once

// Writes a patient record and a recording schedule to a serial recorder's
// card. The fields are checked on the interface thread; the two frames go out
// on a worker, and the dialog shows the recorder's answer.

#include <QDialog>

#include "cases/recorder_exchanges.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

class CInitCardDlg : public QDialog {
public:
    enum {
        IDD = 166,
        IDC_SURNAME = 1056,
        IDC_GIVEN_NAME = 1124,
        IDC_PATIENT_ID = 1055,
        IDC_SEX = 1022,
        IDC_AGE = 1014,
        IDC_AGE_SPIN = 1039,  // the age box's up-down: buttons IDC_AGE_SPIN (up) and IDC_AGE_SPIN_DOWN
        IDC_AGE_SPIN_DOWN = 10391,
        IDC_BIRTHDAY = 1066,
        IDC_BIRTHDAY_SET = 10661,  // the picker's "none" box
        IDC_HEIGHT = 1015,
        IDC_WEIGHT = 1016,
        IDC_START_DATE = 1109,
        IDC_START_TIME = 1114,
        IDC_DURATION = 1134,
    };

    explicit CInitCardDlg(QWidget* parent = nullptr, SerialLinkOptions link = {});
    ~CInitCardDlg() override;

    void accept() override;
    void reject() override;
    void OnBirthdayChanged();
    void OnAgeChanged();

    // What OK collected (valid after a successful collect).
    const InitCardPatient& Patient() const { return m_patient; }
    const InitCardSchedule& Schedule() const { return m_schedule; }
    bool IsSending() const { return m_task.IsRunning(); }

private:
    bool Collect();
    void OnSent(const InitCardResult& result);
    bool BirthdaySet() const;
    void SetBirthday(const QDate& date, bool set);

    SerialLinkOptions m_link;
    QLineEdit* m_surname;
    QLineEdit* m_givenName;
    QLineEdit* m_patientId;
    QComboBox* m_sex;
    QLineEdit* m_age;
    // One step of the age box's up-down, within 0..200; an empty box counts as 0.
    void StepAge(int by);
    QCheckBox* m_birthdaySet;
    QDateEdit* m_birthday;
    QSpinBox* m_height;
    QSpinBox* m_weight;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QSpinBox* m_duration;
    int m_nBirthMonth = 1;
    int m_nBirthDay = 1;
    bool m_bReady = false;
    bool m_bUpdating = false;
    InitCardPatient m_patient;
    InitCardSchedule m_schedule;
    RecorderTask m_task;
};
