#include "cases/case_table.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "cases/case_record.h"
#include "cases/db_connection.h"
#include "cases/db_recordset.h"

const char* const kCaseColumnNames[kCaseColumnCount] = {
    "ID",       "PID",          "FIRSTNAME", "SECONDNAME", "SEX",
    "AGE",      "WEIGHT",       "HEIGHT",    "BIRTHDAY",   "BEGIN_RECORD",
    "END_RECORD", "DURATION",   "DIAGNOSE_PHYSICIAN", "RECORD_PHYSICIAN", "REMARK",
    "RESERVED", "HOSPITAL_NO",  "BED_NO",
};

const char* const kSelectAllCases = "select * from QELPSG";
const char* const kSelectCaseById = "select * from QELPSG where QELPSG.ID=?";
const char* const kSelectCaseList =
    "select ID, PID, FIRSTNAME, SECONDNAME, SEX, AGE, BEGIN_RECORD, DURATION from QELPSG order by QELPSG.ID desc";
const char* const kDeleteCaseById = "delete from QELPSG where QELPSG.ID=?";

namespace {

// IDs are never reused (AUTOINCREMENT): they name case folders, and a folder
// of a deleted case must never be taken for a new one.
const char* const kCreateCaseTable =
    "CREATE TABLE QELPSG ("
    "ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "PID TEXT, FIRSTNAME TEXT, SECONDNAME TEXT, "
    "SEX INTEGER, AGE INTEGER, WEIGHT INTEGER, HEIGHT INTEGER, "
    "BIRTHDAY DATETIME, BEGIN_RECORD DATETIME, END_RECORD DATETIME, "
    "DURATION TEXT, DIAGNOSE_PHYSICIAN TEXT, RECORD_PHYSICIAN TEXT, REMARK TEXT, "
    "RESERVED TEXT, HOSPITAL_NO TEXT, BED_NO TEXT)";

// A hook that keeps saying "taken" must not loop for ever.
constexpr int kMaxSkippedIds = 1000;

QVariant DateValue(const QDateTime& when) {
    const QString text = DateTimeText(when);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

QString CaseDatabasePath(const QString& programFolder) { return programFolder + QStringLiteral("/PSG.db"); }

QString CaseDatabaseConnectionText(const QString& programFolder) {
    return MakeConnectionText(CaseDatabasePath(programFolder));
}

int EnsureCaseTable(CDbConnection& connection) {
    CDbRecordset rs(&connection);
    const int found = rs.Open(QStringLiteral("select name from sqlite_master where type='table' and name=?"),
                              {QStringLiteral("QELPSG")});
    if (found < 0) return 0;  // not a database, or unreadable
    rs.Close();
    if (found == 0) return connection.Execute(QString::fromLatin1(kCreateCaseTable));

    // Columns are read by position everywhere: a table laid out otherwise
    // would put every value into the wrong field.
    if (rs.Open(QStringLiteral("select name, type, pk from pragma_table_info('QELPSG')")) < 0) return 0;
    bool ok = rs.GetRecordCount() == kCaseColumnCount;
    for (int i = 0; ok && i < kCaseColumnCount; ++i) {
        QString name, type, pk;
        rs.GetValueString(name, 0);
        rs.GetValueString(type, 1);
        rs.GetValueString(pk, 2);
        ok = name.compare(QLatin1String(kCaseColumnNames[i]), Qt::CaseInsensitive) == 0;
        if (i == kCaseColId)
            ok = ok && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && pk == QLatin1String("1");
        rs.MoveNext();
    }
    if (!ok) {
        connection.AddError(QStringLiteral("The table QELPSG of %1 does not have the case table's columns in order.")
                                .arg(connection.DataSourcePath()),
                            SQLITE_SCHEMA);
        return 0;
    }
    return 1;
}

int CreateCaseDatabase(const QString& path, QString* error) {
    const QByteArray p = path.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = QStringLiteral("%1: %2").arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), path);
        if (db) sqlite3_close(db);
        return 0;
    }
    sqlite3_close(db);
    CDbConnection connection;  // its Open makes the table
    if (!connection.Open(MakeConnectionText(path))) {
        if (error) *error = connection.GetErrorText();
        return 0;
    }
    return 1;
}

QString DurationTextOfSeconds(qint64 seconds) {
    const qint64 totalHours = seconds / 3600;
    const qint64 totalMinutes = seconds / 60;
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    if (totalHours != 0) return QString::asprintf("%dH.%dM.%dS.", static_cast<int>(totalHours), minutes, secs);
    if (totalMinutes != 0) return QString::asprintf("%dM.%dS.", minutes, secs);
    return QString::asprintf("%dS.", secs);
}

QString DurationText(qint64 milliseconds) { return DurationTextOfSeconds(milliseconds / 1000); }

QString DateTimeText(const QDateTime& when) {
    if (!when.isValid()) return QString();
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime ParseDateTimeText(const QString& text) {
    DbDateTime d;
    if (!ParseDbDateTime(text, &d)) return QDateTime();
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
}

int InsertCaseRow(const CCaseRecord& record, int* newId, CDbConnection& connection, const InsertHook& hook) {
    if (newId) *newId = 0;
    qint64 spanMs = 0;
    if (record.m_tRecordStart.isValid() && record.m_tRecordEnd.isValid())
        spanMs = record.m_tRecordStart.msecsTo(record.m_tRecordEnd);

    // Every value goes in with the row itself: there is never a row with
    // only its number.
    const QString insert = QStringLiteral(
        "insert into QELPSG (PID, FIRSTNAME, SECONDNAME, SEX, AGE, WEIGHT, HEIGHT, BIRTHDAY, BEGIN_RECORD, "
        "END_RECORD, DURATION, DIAGNOSE_PHYSICIAN, RECORD_PHYSICIAN, REMARK, RESERVED, HOSPITAL_NO, BED_NO) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Only a model word goes into the spare column; none leaves it NULL as
    // rows have always had it.
    const QString modelWord = KnownModelWord(record.m_strModelWord);
    const QVariantList values = {
        record.m_strPatientID,
        record.m_strName,
        QStringLiteral(""),
        QString::number(record.m_nSex),
        QString::number(record.m_nAge),
        QString::number(record.m_nWeight),
        QString::number(record.m_nHeight),
        DateValue(record.m_tBirthDate),
        DateValue(record.m_tRecordStart),
        DateValue(record.m_tRecordEnd),
        DurationText(spanMs),
        record.m_strDiagnosePhysician,
        record.m_strRecordPhysician,
        record.m_strRemark,
        modelWord.isEmpty() ? QVariant() : QVariant(modelWord),
        record.m_strHospitalNo,
        record.m_strBedNo,
    };

    if (!connection.BeginTrans()) return 0;
    int id = 0;
    bool ok = false;
    for (int attempt = 0; attempt <= kMaxSkippedIds; ++attempt) {
        if (!connection.Execute(insert, values)) break;
        id = static_cast<int>(connection.LastInsertId());
        const InsertHookResult decision = hook ? hook(id) : InsertHookResult::Commit;
        if (decision == InsertHookResult::Commit) {
            ok = true;
            break;
        }
        if (decision == InsertHookResult::Abort) break;
        // The number stays used up (the sequence keeps it); the next insert
        // gets the one after it.
        if (!connection.Execute(QString::fromLatin1(kDeleteCaseById), {id})) break;
    }
    if (ok && !connection.CommitTrans()) ok = false;
    if (!ok) {
        connection.RollbackTrans();
        return 0;
    }
    if (newId) *newId = id;
    return 1;
}

int InsertCaseRow(const CCaseRecord& record, int* newId) { return InsertCaseRow(record, newId, g_dbConnection); }
