#pragma once

// The case database connection: one SQLite database file, reached only through
// this class and CDbRecordset. Every operation turns a database error into a
// plain result and keeps the provider's words for GetErrorText; nothing here
// shows a message to the user.

#include <QString>
#include <QVariant>
#include <QList>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One entry of the connection's error collection.
struct DbErrorEntry {
    QString description;
    QString state;
    int native = 0;
    QString source;
};

class CDbConnection {
public:
    CDbConnection() = default;
    ~CDbConnection();
    CDbConnection(const CDbConnection&) = delete;
    CDbConnection& operator=(const CDbConnection&) = delete;

    // Opens the database named by "Data Source=<path>" in the connection
    // text (other "key=value;" pairs are accepted and ignored). The file must
    // exist; the case table is created in it when missing and its column
    // layout is checked. 1 on success, 0 on any failure.
    int Open(const QString& connectionText, int options = -1);
    // 1 when an open database was closed, 0 when nothing was open.
    int Close();
    bool IsOpen() const;

    // Every entry of the error collection, each as
    // "Description: %s\r\n\r\nState: %s, Native: %d, Source: %s\r\n".
    QString GetErrorText() const;

    // Runs a statement that returns no rows; the values are bound to its
    // '?' parameters in order. 1 on success, 0 on any database error.
    int Execute(const QString& statement, const QVariantList& params = {});

    // Transactions. BeginTrans takes the write lock at once.
    int BeginTrans();
    int CommitTrans();
    int RollbackTrans();

    // The rowid of the last row this connection inserted.
    qint64 LastInsertId() const;

    QString ConnectionText() const { return m_connectionText; }
    QString DataSourcePath() const { return m_path; }

    // Internal use of CDbRecordset and the case table.
    sqlite3* Handle() const { return m_db; }
    // Prepares one statement and binds its values; adds to the error
    // collection and gives 0 on failure (the collection is not cleared).
    int Prepare(const QString& statement, const QVariantList& params, sqlite3_stmt** out);
    void ClearErrors();
    void AddError(const QString& description, int native, const QString& state = QString());
    void AddSqliteError(int rc);

private:
    sqlite3* m_db = nullptr;
    QString m_connectionText;
    QString m_path;
    mutable std::mutex m_errorLock;
    std::vector<DbErrorEntry> m_errors;
};

// The path given by "Data Source=" in a connection text (empty when absent).
// The value may stand in double quotes, which then may hold ';'.
QString DataSourceOfConnectionText(const QString& connectionText);

// "Provider=SQLite3;Data Source=<path>", the path quoted when it holds ';'.
QString MakeConnectionText(const QString& databasePath);

// Binds values to the '?' parameters of a prepared statement (internal);
// the count must match. An SQLite result code.
int BindDbParameters(sqlite3_stmt* stmt, const QVariantList& params);

// The process-wide connection to the case database, opened at start-up.
extern CDbConnection g_dbConnection;
