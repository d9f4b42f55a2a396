#include "cases/db_connection.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "cases/case_table.h"

CDbConnection g_dbConnection;

namespace {

// Writers wait this long for another connection's lock (the import worker
// and the user-interface thread each have one) before giving up.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

QString DataSourceOfConnectionText(const QString& connectionText) {
    const QString key = QStringLiteral("data source");
    int i = 0;
    const int n = connectionText.size();
    while (i < n) {
        // One "name=value" pair; the value may be double-quoted.
        const int eq = connectionText.indexOf(QLatin1Char('='), i);
        if (eq < 0) break;
        const QString name = connectionText.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && connectionText[j] == QLatin1Char(' ')) ++j;
        QString value;
        if (j < n && connectionText[j] == QLatin1Char('"')) {
            const int close = connectionText.indexOf(QLatin1Char('"'), j + 1);
            const int end = close < 0 ? n : close;
            value = connectionText.mid(j + 1, end - j - 1);
            j = close < 0 ? n : close + 1;
            const int semi = connectionText.indexOf(QLatin1Char(';'), j);
            j = semi < 0 ? n : semi + 1;
        } else {
            const int semi = connectionText.indexOf(QLatin1Char(';'), j);
            const int end = semi < 0 ? n : semi;
            value = connectionText.mid(j, end - j).trimmed();
            j = semi < 0 ? n : semi + 1;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
        i = j;
    }
    return QString();
}

QString MakeConnectionText(const QString& databasePath) {
    QString value = databasePath;
    if (value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' ')))
        value = QLatin1Char('"') + value + QLatin1Char('"');
    return QStringLiteral("Provider=SQLite3;Data Source=") + value;
}

int BindDbParameters(sqlite3_stmt* stmt, const QVariantList& params) {
    for (int k = 0; k < params.size(); ++k) {
        const QVariant& v = params[k];
        const int index = k + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                    break;
                case QMetaType::ULongLong:
                    rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v.toULongLong()));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(stmt, index, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray utf8 = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                                           SQLITE_TRANSIENT);
                    break;
                }
            }
        }
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

CDbConnection::~CDbConnection() { Close(); }

void CDbConnection::ClearErrors() {
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_errors.clear();
}

void CDbConnection::AddError(const QString& description, int native, const QString& state) {
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_errors.push_back(DbErrorEntry{description, state.isEmpty() ? QStringLiteral("HY000") : state, native,
                                    QStringLiteral("SQLite")});
}

void CDbConnection::AddSqliteError(int rc) {
    QString description = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    AddError(description, m_db ? sqlite3_extended_errcode(m_db) : rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

int CDbConnection::Open(const QString& connectionText, int /*options*/) {
    Close();
    ClearErrors();
    m_connectionText = connectionText;
    m_path = DataSourceOfConnectionText(connectionText);
    if (m_path.isEmpty()) {
        AddError(QStringLiteral("The connection text names no data source."), 0);
        return 0;
    }
    // A missing database file is an error, as it always was: creating an
    // empty one here would hide that the case library is not where expected.
    const QFileInfo info(m_path);
    if (!info.exists() || info.isDir()) {
        AddError(QStringLiteral("The case database does not exist: %1").arg(m_path), SQLITE_CANTOPEN,
                 QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
        return 0;
    }
    const QByteArray path = m_path.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        AddError(QStringLiteral("%1: %2").arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)), m_path),
                 rc, QString::fromUtf8(sqlite3_errstr(rc)));
        if (db) sqlite3_close(db);
        return 0;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
    // A file that is not a database only shows when it is first read.
    if (!EnsureCaseTable(*this)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return 0;
    }
    return 1;
}

int CDbConnection::Close() {
    if (!m_db) return 0;
    // Statements of recordsets are finalised when they open; nothing is left
    // running here, so the close always succeeds.
    const int rc = sqlite3_close_v2(m_db);
    m_db = nullptr;
    return rc == SQLITE_OK ? 1 : 0;
}

bool CDbConnection::IsOpen() const { return m_db != nullptr; }

QString CDbConnection::GetErrorText() const {
    std::lock_guard<std::mutex> lock(m_errorLock);
    QString text;
    for (const auto& e : m_errors) {
        text += QStringLiteral("Description: %1\r\n\r\nState: %2, Native: %3, Source: %4\r\n")
                    .arg(e.description, e.state)
                    .arg(e.native)
                    .arg(e.source);
    }
    return text;
}

int CDbConnection::Prepare(const QString& statement, const QVariantList& params, sqlite3_stmt** out) {
    *out = nullptr;
    if (!m_db) {
        AddError(QStringLiteral("The case database is not open."), 0);
        return 0;
    }
    const QByteArray sql = statement.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        AddSqliteError(rc);
        return 0;
    }
    if (!stmt) {
        AddError(QStringLiteral("The statement is empty."), SQLITE_MISUSE);
        return 0;
    }
    // One statement only: a second one behind a ';' is refused, not run.
    QByteArray rest = tail ? QByteArray(tail).trimmed() : QByteArray();
    while (rest.startsWith(';')) rest = rest.mid(1).trimmed();
    if (!rest.isEmpty()) {
        sqlite3_finalize(stmt);
        AddError(QStringLiteral("Only one statement may be run at a time."), SQLITE_MISUSE);
        return 0;
    }
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        AddError(QStringLiteral("The statement takes %1 values, %2 were given.").arg(expected).arg(params.size()),
                 SQLITE_RANGE);
        sqlite3_finalize(stmt);
        return 0;
    }
    rc = BindDbParameters(stmt, params);
    if (rc != SQLITE_OK) {
        AddSqliteError(rc);
        sqlite3_finalize(stmt);
        return 0;
    }
    *out = stmt;
    return 1;
}

int CDbConnection::Execute(const QString& statement, const QVariantList& params) {
    ClearErrors();
    sqlite3_stmt* stmt = nullptr;
    if (!Prepare(statement, params, &stmt)) return 0;
    int rc;
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) AddSqliteError(rc);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? 1 : 0;
}

int CDbConnection::BeginTrans() { return Execute(QStringLiteral("BEGIN IMMEDIATE")); }

int CDbConnection::CommitTrans() { return Execute(QStringLiteral("COMMIT")); }

int CDbConnection::RollbackTrans() {
    if (!m_db) return 0;
    if (sqlite3_get_autocommit(m_db)) return 1;  // nothing open (SQLite may have rolled back itself)
    // Keeps the error collection: it explains why the work is undone.
    const int rc = sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) AddSqliteError(rc);
    return rc == SQLITE_OK ? 1 : 0;
}

qint64 CDbConnection::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
