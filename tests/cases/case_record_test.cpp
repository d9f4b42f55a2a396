#include <gtest/gtest.h>

#include <thread>

#include "app/error_log.h"
#include "app/settings_set.h"
#include "cases/case_record.h"
#include "tests/app/settings_set_fixture.h"

TEST(CaseRecord, NewRecordIsEmptyWithZeroLength) {
    CCaseRecord r;
    EXPECT_TRUE(r.m_strName.isEmpty());
    EXPECT_TRUE(r.m_strPatientID.isEmpty());
    EXPECT_EQ(r.m_nOrderID, 0);
    EXPECT_EQ(r.m_nSex, 0);
    EXPECT_EQ(r.m_tRecordStart, r.m_tRecordEnd);
    EXPECT_EQ(r.GetRecordSeconds(), 0);
    EXPECT_LE(qAbs(r.m_tRecordStart.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(CaseRecord, ResetGivesANewRecord) {
    CCaseRecord r;
    r.m_nOrderID = 5;
    r.m_strName = "x";
    SetPatientInfo(r);
    EXPECT_EQ(g_patientInfo.m_nOrderID, 5);
    ResetPatientInfo();
    EXPECT_EQ(g_patientInfo.m_nOrderID, 0);
    EXPECT_TRUE(g_patientInfo.m_strName.isEmpty());
}

// The error log sits below the cases: once installed, its lines name the case
// g_patientInfo holds at the moment of writing.
class CaseRecordErrorLog : public ProgramFolderTest {};

TEST_F(CaseRecordErrorLog, InstalledIdentityNamesTheOpenCase) {
    ASSERT_NE(SetupSettingsSet(Config()), nullptr);
    InstallErrorLogCaseIdentity();
    ResetPatientInfo();
    EXPECT_EQ(WriteErrorLog(QStringLiteral("before")), 1);
    CCaseRecord r;
    r.m_nOrderID = 31;
    r.m_strName = QString::fromUtf8("李雷");
    SetPatientInfo(r);
    EXPECT_EQ(WriteErrorLog(QStringLiteral("after")), 1);
    SetErrorLogCaseIdentity({});
    ResetPatientInfo();
    const QString log = QString::fromUtf8(ErrorLog());
    EXPECT_TRUE(log.contains(QStringLiteral("CaseID:0, CaseName:. before"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("CaseID:31, CaseName:李雷. after"))) << log.toStdString();
}

// Lines written on a worker thread name the case the interface thread last
// took, without the worker reading g_patientInfo itself.
TEST_F(CaseRecordErrorLog, WorkerLinesNameTheCaseTheInterfaceTook) {
    ASSERT_NE(SetupSettingsSet(Config()), nullptr);
    CCaseRecord r;
    r.m_nOrderID = 12;
    r.m_strName = QString::fromUtf8("韩梅梅");
    SetPatientInfo(r);
    InstallErrorLogCaseIdentity();
    auto fromWorker = [](const char* text) {
        int written = 0;
        std::thread t([&] { written = WriteErrorLog(QString::fromLatin1(text)); });
        t.join();
        return written;
    };
    EXPECT_EQ(fromWorker("first"), 1);
    r.m_nOrderID = 13;
    SetPatientInfo(r);  // the owner's setter refreshes the copy
    EXPECT_EQ(fromWorker("second"), 1);
    ResetPatientInfo();
    EXPECT_EQ(fromWorker("third"), 1);
    SetErrorLogCaseIdentity({});
    const QString log = QString::fromUtf8(ErrorLog());
    EXPECT_TRUE(log.contains(QString::fromUtf8("CaseID:12, CaseName:韩梅梅. first"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8("CaseID:13, CaseName:韩梅梅. second"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("CaseID:0, CaseName:. third"))) << log.toStdString();
}
