#pragma once

// A case library on a fresh case database, with small cases to list, export
// and delete.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/edf_file.h"
#include "tests/cases/db_test_home.h"

namespace caselibtest {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

class CaseLibraryTest : public ::testing::Test {
protected:
    CaseLibraryTest() : lib(db.connection, db.caseRoot()) {}

    int AddCase(const QString& name, const QDateTime& start = QDateTime(QDate(2021, 3, 4), QTime(22, 15, 0))) {
        CCaseRecord r;
        r.m_strName = name;
        r.m_strPatientID = QStringLiteral("PID-") + name;
        r.m_nSex = 1;
        r.m_nAge = 50;
        r.m_nHeight = 175;
        r.m_nWeight = 70;
        r.m_tBirthDate = QDateTime(QDate(1971, 2, 3), QTime(0, 0, 0));
        r.m_tRecordStart = start;
        r.m_tRecordEnd = start.addSecs(3599);
        r.m_strHospitalNo = QStringLiteral("H1");
        r.m_strBedNo = QStringLiteral("B2");
        int id = 0;
        EXPECT_EQ(InsertCaseRow(r, &id, db.connection), 1);
        return id;
    }

    // A small recording: one signal, two data records.
    void WriteRecording(int id) {
        EDF_HEAD h;
        h.SetField(edf::kVersion, QStringLiteral("0"));
        h.SetField(edf::kPatientId, QStringLiteral("OLD NAME"));
        h.SetField(edf::kRecordingId, QStringLiteral("Startdate X recording"));
        h.SetField(edf::kStartDate, QStringLiteral("04.03.21"));
        h.SetField(edf::kStartTime, QStringLiteral("22.15.00"));
        h.SetField(edf::kHeaderBytes, QStringLiteral("512"));
        h.SetField(edf::kRecordCount, QStringLiteral("2"));
        h.SetField(edf::kRecordDuration, QStringLiteral("1"));
        h.SetField(edf::kSignalCount, QStringLiteral("1"));
        h.AllocSignals(1);
        h.SetSignalField(edf::kLabel, 0, QStringLiteral("Flow"));
        h.SetSignalField(edf::kSamplesPerRecord, 0, QStringLiteral("4"));
        QDir().mkpath(lib.CaseFolder(id));
        CEdfFile f;
        ASSERT_EQ(f.WriteHeader(lib.RecordingPath(id), &h), 1);
        ASSERT_TRUE(f.AppendRecords("ABCDEFGHIJKLMNOP", 16));
        f.Close();
    }

    vtest::CaseDbHome db;
    CCaseLibrary lib;
};

}  // namespace caselibtest
