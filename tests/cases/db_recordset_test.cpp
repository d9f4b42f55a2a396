#include <gtest/gtest.h>

#include <QFile>

#include "cases/db_connection.h"
#include "cases/db_recordset.h"
#include "tests/cases/db_test_home.h"

namespace {

struct ValueCase {
    CDbValue value;
    const char* text;
};

CDbValue Int(DbValueKind kind, int64_t v) {
    CDbValue x;
    x.kind = kind;
    x.integer = v;
    return x;
}

CDbValue Real(DbValueKind kind, double v) {
    CDbValue x;
    x.kind = kind;
    x.real = v;
    return x;
}

CDbValue Kind(DbValueKind kind) {
    CDbValue x;
    x.kind = kind;
    return x;
}

TEST(DbValueText, EveryKindHasItsTextForm) {
    CDbValue date = Kind(DbValueKind::Date);
    date.date = DbDateTime{2021, 3, 4, 22, 15, 0};
    CDbValue text = Kind(DbValueKind::String);
    text.text = QStringLiteral("O'Brien \"张三\"");
    const ValueCase cases[] = {
        {Kind(DbValueKind::Empty), ""},
        {Kind(DbValueKind::Null), "NULL"},
        {Int(DbValueKind::Int16, -5), "-5"},
        {Int(DbValueKind::UInt16, 65535), "65535"},
        {Int(DbValueKind::Int32, -123456), "-123456"},
        {Int(DbValueKind::UInt32, 0xFFFFFFFFLL), "-1"},
        {Int(DbValueKind::Int64, (int64_t{1} << 32) + 7), "7"},
        {Int(DbValueKind::UInt64, 42), "42"},
        {Int(DbValueKind::Void, 3), "3"},
        {Real(DbValueKind::Float, 1.5), "1.5000"},
        {Real(DbValueKind::Double, 3.25), "3.25000000"},
        {Real(DbValueKind::Double, -0.1), "-0.10000000"},
        {Real(DbValueKind::Decimal, 2.5), "2.5000"},
        {date, "2021-03-04 22:15:00"},
        {text, "O'Brien \"张三\""},
        {Int(DbValueKind::Bool, 1), "TRUE"},
        {Int(DbValueKind::Bool, -1), "TRUE"},
        {Int(DbValueKind::Bool, 0), "FALSE"},
        {Kind(DbValueKind::Currency), "UN_KNOW"},
        {Kind(DbValueKind::Error), "UN_KNOW"},
        {Kind(DbValueKind::Interface), "UN_KNOW"},
        {Kind(DbValueKind::Int8), "UN_KNOW"},
        {Kind(DbValueKind::UInt8), "UN_KNOW"},
        {Kind(DbValueKind::Other), "UN_KNOW"},
    };
    for (const auto& c : cases) EXPECT_EQ(DbValueToText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(DbValueText, DateTextsParseOrAreRefused) {
    struct {
        const char* text;
        bool ok;
        DbDateTime d;
    } cases[] = {
        {"2021-03-04 22:15:00", true, {2021, 3, 4, 22, 15, 0}},
        {"2021-3-4", true, {2021, 3, 4, 0, 0, 0}},
        {"2021/03/04 7:05", true, {2021, 3, 4, 7, 5, 0}},
        {"2020-02-29T23:59:59", true, {2020, 2, 29, 23, 59, 59}},
        {"2021-02-29", false, {}},
        {"2021-03-04 24:00:00", false, {}},
        {"2021-03-04 22:15:00x", false, {}},
        {"2021-03/04", false, {}},
        {"NULL", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        DbDateTime d;
        EXPECT_EQ(ParseDbDateTime(QString::fromLatin1(c.text), &d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(d.year, c.d.year) << c.text;
            EXPECT_EQ(d.month, c.d.month) << c.text;
            EXPECT_EQ(d.day, c.d.day) << c.text;
            EXPECT_EQ(d.hour, c.d.hour) << c.text;
            EXPECT_EQ(d.minute, c.d.minute) << c.text;
            EXPECT_EQ(d.second, c.d.second) << c.text;
        }
    }
}

class DbRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.opened);
        ASSERT_EQ(db.connection.Execute(QStringLiteral(
                      "create table T (ID INTEGER PRIMARY KEY AUTOINCREMENT, I INTEGER, R REAL, S SINGLE, "
                      "D DATETIME, B BOOLEAN, N DECIMAL(10,2), X BLOB, SI SMALLINT, TX TEXT)")),
                  1)
            << db.connection.GetErrorText().toStdString();
    }
    QString Text(CDbRecordset& rs, int column) {
        QString s;
        EXPECT_EQ(rs.GetValueString(s, column), 1) << column;
        return s;
    }
    vtest::CaseDbHome db;
};

TEST_F(DbRecordsetTest, StoredValuesReadBackInTheirTextForms) {
    ASSERT_EQ(db.connection.Execute(QStringLiteral("insert into T (I, R, S, D, B, N, X, SI, TX) values "
                                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {qlonglong(5000000000LL), 0.5, 1.25, QStringLiteral("2021-03-04 22:15:00"), true,
                                     12.5, QByteArray("\x01\x02", 2), -7, QStringLiteral("a'b\"c")}),
              1);
    ASSERT_EQ(db.connection.Execute(QStringLiteral("insert into T (I) values (NULL)")), 1);
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select * from T order by ID")), 1);
    EXPECT_EQ(rs.GetFieldCount(), 10);
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(Text(rs, 1), QStringLiteral("705032704"));  // low 32 bits
    EXPECT_EQ(Text(rs, 2), QStringLiteral("0.50000000"));
    EXPECT_EQ(Text(rs, 3), QStringLiteral("1.2500"));
    EXPECT_EQ(Text(rs, 4), QStringLiteral("2021-03-04 22:15:00"));
    EXPECT_EQ(Text(rs, 5), QStringLiteral("TRUE"));
    EXPECT_EQ(Text(rs, 6), QStringLiteral("12.5000"));
    EXPECT_EQ(Text(rs, 7), QStringLiteral("UN_KNOW"));
    EXPECT_EQ(Text(rs, 8), QStringLiteral("-7"));
    EXPECT_EQ(Text(rs, 9), QStringLiteral("a'b\"c"));
    ASSERT_EQ(rs.MoveNext(), 1);
    EXPECT_EQ(Text(rs, 1), QStringLiteral("NULL"));
    EXPECT_EQ(Text(rs, 4), QStringLiteral("NULL"));
}

TEST_F(DbRecordsetTest, OpenResultsAndErrorText) {
    CDbRecordset rs(&db.connection);
    EXPECT_EQ(rs.Open(QStringLiteral("select * from T")), 0);  // empty, not a failure
    EXPECT_EQ(rs.IsEOF(), 1);
    QString s;
    EXPECT_EQ(rs.GetValueString(s, 0), 0);  // no current row

    EXPECT_EQ(rs.Open(QStringLiteral("selec * frm T")), -1);
    const QString err = db.connection.GetErrorText();
    EXPECT_TRUE(err.startsWith(QStringLiteral("Description: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("\r\n\r\nState: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral(", Native: 1, Source: SQLite\r\n"))) << err.toStdString();
    EXPECT_EQ(rs.GetValueString(s, 0), 0);  // closed

    EXPECT_EQ(rs.Open(QStringLiteral("select * from T where ID=?")), -1);  // a value missing
    CDbRecordset none;
    EXPECT_EQ(none.Open(QStringLiteral("select 1")), -1);  // no connection
    EXPECT_EQ(none.Close(), 1);                            // never opened

    // A statement without columns is not run through a recordset, and a
    // second statement is never run at all.
    EXPECT_EQ(rs.Open(QStringLiteral("insert into T (I) values (1)")), -1);
    EXPECT_EQ(db.connection.Execute(QStringLiteral("insert into T (I) values (2); drop table T")), 0);
    EXPECT_EQ(rs.Open(QStringLiteral("select * from T")), 0);
}

TEST_F(DbRecordsetTest, CursorMovesStopAtTheEnds) {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(db.connection.Execute(QStringLiteral("insert into T (I) values (?)"), {i}), 1);
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select I from T order by I")), 1);
    EXPECT_EQ(rs.Move(3, 1), 1);
    EXPECT_EQ(Text(rs, 0), QStringLiteral("3"));
    EXPECT_EQ(rs.Move(100, 1), 1);  // past the last row: at the end, no error
    EXPECT_EQ(rs.IsEOF(), 1);
    EXPECT_EQ(rs.MoveNext(), 0);
    EXPECT_EQ(rs.MoveLast(), 1);
    EXPECT_EQ(Text(rs, 0), QStringLiteral("4"));
    EXPECT_EQ(rs.Move(-10), 1);  // before the first: no current row
    QString s;
    EXPECT_EQ(rs.GetValueString(s, 0), 0);
    EXPECT_EQ(rs.MoveFirst(), 1);
    EXPECT_EQ(Text(rs, 0), QStringLiteral("0"));
    EXPECT_EQ(rs.GetValueString(s, 1), 0);
    EXPECT_EQ(rs.GetValueString(s, -1), 0);
}

TEST_F(DbRecordsetTest, NewAndChangedRowsAreWrittenByUpdate) {
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select * from T")), 0);
    ASSERT_EQ(rs.AddNew(), 1);
    ASSERT_EQ(rs.SetFieldValue(9, QStringLiteral("x'); drop table T; --")), 1);
    ASSERT_EQ(rs.SetFieldValue(4, QStringLiteral("2021-3-4")), 1);
    ASSERT_EQ(rs.Update(), 1) << db.connection.GetErrorText().toStdString();
    const QString id = Text(rs, 0);
    EXPECT_NE(id, QString());
    EXPECT_EQ(Text(rs, 4), QStringLiteral("2021-03-04 00:00:00"));
    EXPECT_EQ(rs.SetFieldValue(0, 99), 0);  // the key is the database's

    // A text that is no date is refused; the row keeps its stored value.
    ASSERT_EQ(rs.SetFieldValue(4, QStringLiteral("tomorrow")), 1);
    EXPECT_EQ(rs.Update(), 0);
    EXPECT_TRUE(db.connection.GetErrorText().contains(QStringLiteral("tomorrow")));
    EXPECT_EQ(Text(rs, 4), QStringLiteral("2021-03-04 00:00:00"));

    CDbRecordset check(&db.connection);
    ASSERT_EQ(check.Open(QStringLiteral("select ID, TX, D from T")), 1);
    EXPECT_EQ(check.GetRecordCount(), 1);
    EXPECT_EQ(Text(check, 0), id);
    EXPECT_EQ(Text(check, 1), QStringLiteral("x'); drop table T; --"));

    // Results that do not map onto one table's rows take no changes.
    ASSERT_EQ(check.Open(QStringLiteral("select count(*) from T")), 1);
    EXPECT_EQ(check.AddNew(), 0);
    EXPECT_EQ(check.SetFieldValue(0, 1), 0);
    ASSERT_EQ(check.Open(QStringLiteral("select TX from T")), 1);  // no key column
    EXPECT_EQ(check.SetFieldValue(0, QStringLiteral("y")), 0);
}

TEST_F(DbRecordsetTest, UpdateOfARowDeletedMeanwhileFails) {
    ASSERT_EQ(db.connection.Execute(QStringLiteral("insert into T (TX) values ('a')")), 1);
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select * from T")), 1);
    ASSERT_EQ(db.connection.Execute(QStringLiteral("delete from T")), 1);
    ASSERT_EQ(rs.SetFieldValue(9, QStringLiteral("b")), 1);
    EXPECT_EQ(rs.Update(), 0);
    CDbRecordset check(&db.connection);
    EXPECT_EQ(check.Open(QStringLiteral("select * from T")), 0);
}

TEST(DbConnection, ConnectionTextNamesTheDatabase) {
    EXPECT_EQ(DataSourceOfConnectionText(QStringLiteral("Provider=X;Data Source=/a/PSG.db")), QStringLiteral("/a/PSG.db"));
    EXPECT_EQ(DataSourceOfConnectionText(QStringLiteral("data source = /a b/PSG.db ;Mode=1")),
              QStringLiteral("/a b/PSG.db"));
    EXPECT_EQ(DataSourceOfConnectionText(MakeConnectionText(QStringLiteral("/x;y/PSG.db"))), QStringLiteral("/x;y/PSG.db"));
    EXPECT_EQ(DataSourceOfConnectionText(QStringLiteral("Provider=X")), QString());
    EXPECT_TRUE(MakeConnectionText(QStringLiteral("/p/PSG.db")).endsWith(QStringLiteral("Data Source=/p/PSG.db")));
}

TEST(DbConnection, MissingBrokenOrForeignDatabasesDoNotOpen) {
    vtest::TempDir dir;
    CDbConnection c;
    EXPECT_EQ(c.Close(), 0);  // nothing open
    EXPECT_EQ(c.Open(MakeConnectionText(dir.file("PSG.db"))), 0);
    EXPECT_TRUE(c.GetErrorText().contains(dir.file("PSG.db"))) << c.GetErrorText().toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("PSG.db")));  // not created behind the user's back
    EXPECT_EQ(c.Execute(QStringLiteral("select 1")), 0);

    QFile junk(dir.file("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(c.Open(MakeConnectionText(dir.file("junk.db"))), 0);
    EXPECT_FALSE(c.GetErrorText().isEmpty());

    // A QELPSG whose columns stand in another order would misplace every value.
    ASSERT_EQ(CreateCaseDatabase(dir.file("other.db")), 1);
    {
        CDbConnection o;
        ASSERT_EQ(o.Open(MakeConnectionText(dir.file("other.db"))), 1);
        ASSERT_EQ(o.Execute(QStringLiteral("drop table QELPSG")), 1);
        ASSERT_EQ(o.Execute(QStringLiteral("create table QELPSG (ID INTEGER PRIMARY KEY, FIRSTNAME TEXT, PID TEXT)")), 1);
    }
    EXPECT_EQ(c.Open(MakeConnectionText(dir.file("other.db"))), 0);
    EXPECT_TRUE(c.GetErrorText().contains(QStringLiteral("QELPSG")));
    EXPECT_FALSE(c.IsOpen());
}

TEST(DbConnection, ShippedProgramFolderHasAnEmptyCaseDatabase) {
    vtest::TempDir dir;
    ASSERT_TRUE(QFile::copy(vtest::SourceHome() + "/PSG.db", dir.file("PSG.db")));
    QFile::setPermissions(dir.file("PSG.db"), QFile::ReadOwner | QFile::WriteOwner);
    CDbConnection c;
    ASSERT_EQ(c.Open(CaseDatabaseConnectionText(dir.path())), 1) << c.GetErrorText().toStdString();
    CDbRecordset rs(&c);
    EXPECT_EQ(rs.Open(QString::fromLatin1(kSelectAllCases)), 0);
    EXPECT_EQ(rs.GetFieldCount(), kCaseColumnCount);
}

}  // namespace
