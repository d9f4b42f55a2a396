#include <gtest/gtest.h>

#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_recordset.h"
#include "tests/cases/db_test_home.h"

namespace {

TEST(CaseTable, DurationTexts) {
    struct {
        qint64 ms;
        const char* text;
    } cases[] = {
        {(59 * 60 + 59) * 1000, "59M.59S."},
        {(59 * 60 + 59) * 1000 + 900, "59M.59S."},  // fractions dropped, still under an hour
        {3600 * 1000, "1H.0M.0S."},
        {40 * 1000, "40S."},
        {0, "0S."},
        {(12 * 60 + 3) * 1000, "12M.3S."},
        {(7 * 3600 + 5 * 60 + 12) * 1000LL, "7H.5M.12S."},
        {(30 * 3600 + 5) * 1000LL, "30H.0M.5S."},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(CaseTable, DateTimeTextRoundTrip) {
    const QDateTime t(QDate(2021, 3, 4), QTime(22, 15, 0));
    EXPECT_EQ(DateTimeText(t), QStringLiteral("2021-03-04 22:15:00"));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2021-03-04 22:15:00")), t);
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2021-03-04")), QDateTime(QDate(2021, 3, 4), QTime(0, 0, 0)));
    EXPECT_FALSE(ParseDateTimeText(QStringLiteral("NULL")).isValid());
    EXPECT_EQ(DateTimeText(QDateTime()), QString());
}

class CaseTableTest : public ::testing::Test {
protected:
    static CCaseRecord Record(const QString& name) {
        CCaseRecord r;
        r.m_strName = name;
        r.m_strPatientID = QStringLiteral("P-1");
        r.m_nSex = 2;
        r.m_nAge = 47;
        r.m_nWeight = 70;
        r.m_nHeight = 175;
        r.m_tBirthDate = QDateTime(QDate(1974, 5, 6), QTime(0, 0, 0));
        r.m_tRecordStart = QDateTime(QDate(2021, 3, 4), QTime(22, 15, 0));
        r.m_tRecordEnd = r.m_tRecordStart.addSecs(7 * 3600 + 5 * 60 + 12);
        r.m_strDiagnosePhysician = QStringLiteral("Dr. D");
        r.m_strRecordPhysician = QStringLiteral("Dr. R");
        r.m_strRemark = QStringLiteral("remark");
        r.m_strHospitalNo = QStringLiteral("H7");
        r.m_strBedNo = QStringLiteral("B9");
        return r;
    }
    QStringList Row(int id) {
        CDbRecordset rs(&db.connection);
        EXPECT_EQ(rs.Open(QString::fromLatin1(kSelectCaseById), {id}), 1);
        QStringList row;
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            QString s;
            rs.GetValueString(s, i);
            row << s;
        }
        return row;
    }
    int Count() {
        CDbRecordset rs(&db.connection);
        rs.Open(QString::fromLatin1(kSelectAllCases));
        return rs.GetRecordCount();
    }
    vtest::CaseDbHome db;
};

TEST_F(CaseTableTest, InsertWritesEveryColumnInItsTextForm) {
    int id = 0;
    ASSERT_EQ(InsertCaseRow(Record(QStringLiteral("Ann")), &id, db.connection), 1)
        << db.connection.GetErrorText().toStdString();
    EXPECT_GT(id, 0);
    const QStringList row = Row(id);
    ASSERT_EQ(row.size(), kCaseColumnCount);
    const QStringList expected = {QString::number(id), "P-1", "Ann", "", "2", "47", "70", "175",
                                  "1974-05-06 00:00:00", "2021-03-04 22:15:00", "2021-03-05 05:20:12", "7H.5M.12S.",
                                  "Dr. D", "Dr. R", "remark", "NULL", "H7", "B9"};
    EXPECT_EQ(row, expected);

    // The case list's columns and order.
    int id2 = 0;
    ASSERT_EQ(InsertCaseRow(Record(QStringLiteral("Bob")), &id2, db.connection), 1);
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QString::fromLatin1(kSelectCaseList)), 1);
    QString s;
    rs.GetValueString(s, 0);
    EXPECT_EQ(s, QString::number(id2));
    rs.GetValueString(s, 6);
    EXPECT_EQ(s, QStringLiteral("2021-03-04 22:15:00"));
    rs.GetValueString(s, 7);
    EXPECT_EQ(s, QStringLiteral("7H.5M.12S."));
}

TEST_F(CaseTableTest, TextsRoundTripUnchanged) {
    CCaseRecord r = Record(QStringLiteral("O'Brien \"Quote\" 张三"));
    r.m_strPatientID = QString(20, QChar(0x4E2D));       // 40 bytes by the edit's count
    r.m_strRemark = QString(256, QChar(0x6CE8));         // 512 bytes
    r.m_strHospitalNo = QStringLiteral("x'); delete from QELPSG; --");
    r.m_strBedNo = QString(25, QChar(0x5E8A));           // 50 bytes
    r.m_strDiagnosePhysician = QString(20, QChar(0x533B));
    r.m_tBirthDate = QDateTime();                        // no birth date: stored as no value
    int id = 0;
    ASSERT_EQ(InsertCaseRow(r, &id, db.connection), 1);
    ASSERT_EQ(InsertCaseRow(Record(QStringLiteral("other")), &id, db.connection), 1);
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select * from QELPSG where FIRSTNAME=?"), {r.m_strName}), 1);
    QString s;
    rs.GetValueString(s, kCaseColPid);
    EXPECT_EQ(s, r.m_strPatientID);
    rs.GetValueString(s, kCaseColRemark);
    EXPECT_EQ(s, r.m_strRemark);
    rs.GetValueString(s, kCaseColHospitalNo);
    EXPECT_EQ(s, r.m_strHospitalNo);
    rs.GetValueString(s, kCaseColBedNo);
    EXPECT_EQ(s, r.m_strBedNo);
    rs.GetValueString(s, kCaseColDiagnosePhysician);
    EXPECT_EQ(s, r.m_strDiagnosePhysician);
    rs.GetValueString(s, kCaseColBirthday);
    EXPECT_EQ(s, QStringLiteral("NULL"));
    EXPECT_EQ(Count(), 2);
}

TEST_F(CaseTableTest, NumbersAreNeverReused) {
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(InsertCaseRow(Record("a"), &a, db.connection), 1);
    ASSERT_EQ(InsertCaseRow(Record("b"), &b, db.connection), 1);
    ASSERT_EQ(db.connection.Execute(QString::fromLatin1(kDeleteCaseById), {b}), 1);
    ASSERT_EQ(InsertCaseRow(Record("c"), &c, db.connection), 1);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
}

TEST_F(CaseTableTest, HookDecidesInsideTheTransaction) {
    int id = -1;
    int seen = 0;
    EXPECT_EQ(InsertCaseRow(Record("x"), &id, db.connection,
                            [&](int n) {
                                seen = n;
                                return InsertHookResult::Abort;
                            }),
              0);
    EXPECT_EQ(id, 0);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(Count(), 0);

    // Numbers whose folder exists already are skipped.
    std::vector<int> offered;
    ASSERT_EQ(InsertCaseRow(Record("y"), &id, db.connection,
                            [&](int n) {
                                offered.push_back(n);
                                return offered.size() < 3 ? InsertHookResult::SkipId : InsertHookResult::Commit;
                            }),
              1);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_LT(offered[0], offered[1]);
    EXPECT_LT(offered[1], offered[2]);
    EXPECT_EQ(id, offered[2]);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Row(id).value(kCaseColFirstName), QStringLiteral("y"));
}

TEST_F(CaseTableTest, FailedInsertLeavesNothing) {
    ASSERT_EQ(db.connection.Execute(QStringLiteral("create trigger refuse before insert on QELPSG "
                                                   "when new.FIRSTNAME='bad' begin select raise(abort, 'refused'); end")),
              1);
    int id = 0;
    EXPECT_EQ(InsertCaseRow(Record("bad"), &id, db.connection), 0);
    EXPECT_TRUE(db.connection.GetErrorText().contains(QStringLiteral("refused")));
    EXPECT_EQ(Count(), 0);
    CDbConnection closed;
    EXPECT_EQ(InsertCaseRow(Record("z"), &id, closed), 0);
}

}  // namespace
