#pragma once

// The case table QELPSG: one row per case, columns addressed by position.
// Values are written as text (dates "%Y-%m-%d %H:%M:%S") and read back through
// CDbRecordset's text forms. Statements take their values as bound parameters.

#include <QDateTime>
#include <QString>
#include <functional>

class CCaseRecord;
class CDbConnection;

// Column positions; the physical order is part of the format.
enum CaseColumn {
    kCaseColId = 0,
    kCaseColPid,
    kCaseColFirstName,
    kCaseColSecondName,
    kCaseColSex,
    kCaseColAge,
    kCaseColWeight,
    kCaseColHeight,
    kCaseColBirthday,
    kCaseColBeginRecord,
    kCaseColEndRecord,
    kCaseColDuration,
    kCaseColDiagnosePhysician,
    kCaseColRecordPhysician,
    kCaseColRemark,
    kCaseColReserved,
    kCaseColHospitalNo,
    kCaseColBedNo,
    kCaseColumnCount
};

// The column names in order.
extern const char* const kCaseColumnNames[kCaseColumnCount];

// The statements issued against the table ('?' is the case number).
extern const char* const kSelectAllCases;    // "select * from QELPSG"
extern const char* const kSelectCaseById;    // "select * from QELPSG where QELPSG.ID=?"
extern const char* const kSelectCaseList;    // the list columns, newest first
extern const char* const kDeleteCaseById;    // "delete from QELPSG where QELPSG.ID=?"

// "<program folder>/PSG.db" and the connection text that opens it.
QString CaseDatabasePath(const QString& programFolder);
QString CaseDatabaseConnectionText(const QString& programFolder);

// Creates the table when the open database has none; checks that an existing
// one has the columns above in order with an auto-numbered integer ID. 1 when
// the table is usable, 0 otherwise (the reason is in the connection's errors).
int EnsureCaseTable(CDbConnection& connection);

// Makes a new, empty case database file (with the table) at the path, or
// checks an existing one. 1 on success; the error text goes to *error.
int CreateCaseDatabase(const QString& path, QString* error = nullptr);

// Duration text of a span: "%dH.%dM.%dS." with whole hours, "%dM.%dS." under
// an hour, "%dS." under a minute. Fractions of a second are dropped.
QString DurationText(qint64 milliseconds);
QString DurationTextOfSeconds(qint64 seconds);

// "%Y-%m-%d %H:%M:%S" of a date-time; empty for an invalid one.
QString DateTimeText(const QDateTime& when);
// Reads "%d-%d-%d %d:%d:%d" (a date alone gives 00:00:00); an invalid
// date-time for anything else, "NULL" included.
QDateTime ParseDateTimeText(const QString& text);

// What InsertCaseRow's hook decides for the number the row got.
enum class InsertHookResult {
    Commit,  // keep the row
    SkipId,  // the number is taken by something outside the table: try the next one
    Abort,   // drop the row
};
using InsertHook = std::function<InsertHookResult(int newId)>;

// Adds the case row with every value of the record in one transaction and
// gives its database-assigned number in *newId. The hook, when given, runs
// inside the transaction after the row is in, so that whatever it does with
// the number (the case folder) and the row stand or fall together. 1 on
// success; 0 on failure with nothing left in the table.
int InsertCaseRow(const CCaseRecord& record, int* newId, CDbConnection& connection, const InsertHook& hook = {});
int InsertCaseRow(const CCaseRecord& record, int* newId);
