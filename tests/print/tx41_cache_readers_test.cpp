#include <gtest/gtest.h>

#include <QDir>

#include "print/tx41_cache_readers.h"
#include "results/result_cache_files.h"
#include "tests/support/temp_dir.h"

TEST(Tx41CacheReaders, ReadTheBlocksTheResultWriterWrote) {
    vtest::TempDir dir;
    const QString caseFolder = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(caseFolder + "res"));
    PatientInfoResult p;
    p.strName = QStringLiteral("李娜");
    p.nAge = 61;
    p.nHeight = 158;
    DurationResult d;
    d.strRecordStart = "22:01:00";
    d.strSleepLength = "07:12:00";
    ASSERT_TRUE(WriteResultRecord(ResultFilePath(caseFolder, "patientInf.res"), p, &StreamOutPatientInfo));
    ASSERT_TRUE(WriteResultRecord(ResultFilePath(caseFolder, "DurationTime.res"), d, &StreamOutDuration));
    tPRINT_REPORT_INFO_TX41 record;
    LoadPatientInfo(caseFolder, &record);
    LoadDuration(caseFolder, &record);
    EXPECT_EQ(record.PatientInfo.strName, QStringLiteral("李娜"));
    EXPECT_EQ(record.PatientInfo.nAge, 61);
    EXPECT_EQ(record.Duration.strRecordStart, "22:01:00");
    EXPECT_EQ(record.Duration.strSleepLength, "07:12:00");
}

TEST(Tx41CacheReaders, MissingFilesKeepTheDefaults) {
    vtest::TempDir dir;
    tPRINT_REPORT_INFO_TX41 record;
    record.PatientInfo.strName = "kept";
    const QString before = record.Duration.strRecordLength;
    LoadPatientInfo(dir.path() + "/", &record);
    LoadDuration(dir.path() + "/", &record);
    EXPECT_EQ(record.PatientInfo.strName, "kept");
    EXPECT_EQ(record.Duration.strRecordLength, before);
    LoadPatientInfo(dir.path() + "/", nullptr);
}
