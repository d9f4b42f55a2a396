#include <gtest/gtest.h>

#include "cases/case_record.h"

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
    g_patientInfo.m_nOrderID = 5;
    g_patientInfo.m_strName = "x";
    ResetPatientInfo();
    EXPECT_EQ(g_patientInfo.m_nOrderID, 0);
    EXPECT_TRUE(g_patientInfo.m_strName.isEmpty());
}
