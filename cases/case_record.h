#pragma once

// Patient and recording data of one case.

#include <QDateTime>
#include <QString>

class CCaseRecord {
public:
    // Empty texts, zero numbers, the three date-times at the current local time.
    CCaseRecord();
    CCaseRecord(const CCaseRecord&) = default;
    CCaseRecord& operator=(const CCaseRecord&) = default;
    virtual ~CCaseRecord();

    // Recording length in whole seconds (end - start).
    qint64 GetRecordSeconds() const { return m_tRecordStart.secsTo(m_tRecordEnd); }

    QString m_strName;
    int m_nOrderID = 0;  // database id, also the case folder's name
    int m_nAge = 0;
    int m_nSex = 0;      // 1 male, 0 none, other values female
    int m_nHeight = 0;   // cm
    int m_nWeight = 0;   // kg
    QString m_strPatientID;
    QDateTime m_tBirthDate;
    QString m_strDiagnosePhysician;
    QString m_strRecordPhysician;
    QDateTime m_tRecordStart;
    QDateTime m_tRecordEnd;
    QString m_strHospitalNo;
    QString m_strBedNo;
    QString m_strRemark;
    // The recorder model the case was imported as ("TX41", "QEL310" ...),
    // kept in the case row's RESERVED column; empty for cases imported
    // before it was kept, which take the model their recording gives.
    QString m_strModelWord;
    QString m_strReserved1;
    QString m_strReserved2;
};

// The model word as the program spells it ("TX41", "TX46", "PSG", "QEL310",
// "QEL320") for a known word compared without regard to case, surrounding
// blanks ignored; empty for any other text.
QString KnownModelWord(const QString& word);

// The open case's record, process-wide.
extern CCaseRecord g_patientInfo;

// Takes a record as the open case's (the case library, the import, tests).
void SetPatientInfo(const CCaseRecord& record);

// Makes the error log's lines name the case of g_patientInfo. Only the
// installing thread (the interface thread) reads g_patientInfo; lines written
// on other threads name the case that thread last saw, so a worker never
// reads the record while the interface changes it.
void InstallErrorLogCaseIdentity();
// On the installing thread: takes g_patientInfo's identity for the workers'
// lines now (before a worker starts; SetPatientInfo and ResetPatientInfo do it).
void RefreshErrorLogCaseIdentity();

// While it lives, the error log's lines written on this thread name the card
// being imported (case ID 0, the card's file) instead of the open case.
class ScopedErrorLogCard {
public:
    explicit ScopedErrorLogCard(const QString& cardPath);
    ~ScopedErrorLogCard();
    ScopedErrorLogCard(const ScopedErrorLogCard&) = delete;
    ScopedErrorLogCard& operator=(const ScopedErrorLogCard&) = delete;

private:
    QString m_previous;
    bool m_hadPrevious;
};

// Back to a new record (program start state); for the owner and for tests.
void ResetPatientInfo();
