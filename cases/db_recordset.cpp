#include "cases/db_recordset.h"

#include <sqlite3.h>

#include <QDate>

#include "cases/db_connection.h"

namespace {

QString QuoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool IsDateType(const QString& declType) {
    const QString t = declType.toUpper();
    return t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"));
}

bool IsBoolType(const QString& declType) {
    const QString t = declType.toUpper();
    return t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t == QLatin1String("YESNO");
}

bool IsSmallIntType(const QString& declType) {
    const QString t = declType.toUpper();
    return t == QLatin1String("SMALLINT") || t == QLatin1String("INT2") || t == QLatin1String("SHORT");
}

bool IsDecimalType(const QString& declType) {
    const QString t = declType.toUpper();
    return t.startsWith(QLatin1String("DEC")) || t.startsWith(QLatin1String("NUMERIC"));
}

bool IsSingleType(const QString& declType) {
    const QString t = declType.toUpper();
    return t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT4") || t == QLatin1String("REAL4");
}

CDbValue ValueFromColumn(sqlite3_stmt* stmt, int i, const QString& declType) {
    CDbValue v;
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            v.kind = DbValueKind::Null;
            break;
        case SQLITE_INTEGER:
            v.integer = sqlite3_column_int64(stmt, i);
            if (IsBoolType(declType)) {
                v.kind = DbValueKind::Bool;
            } else if (IsDecimalType(declType)) {
                v.kind = DbValueKind::Decimal;
                v.real = static_cast<double>(v.integer);
            } else if (IsSmallIntType(declType)) {
                v.kind = DbValueKind::Int16;
            } else {
                v.kind = DbValueKind::Int64;
            }
            break;
        case SQLITE_FLOAT:
            v.real = sqlite3_column_double(stmt, i);
            v.kind = IsDecimalType(declType) ? DbValueKind::Decimal
                     : IsSingleType(declType) ? DbValueKind::Float
                                              : DbValueKind::Double;
            break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            const int n = sqlite3_column_bytes(stmt, i);
            v.text = QString::fromUtf8(p, n);
            v.kind = DbValueKind::String;
            DbDateTime d;
            if (IsDateType(declType) && ParseDbDateTime(v.text, &d)) {
                v.kind = DbValueKind::Date;
                v.date = d;
                v.text.clear();
            }
            break;
        }
        default:
            v.kind = DbValueKind::Other;
            break;
    }
    return v;
}

CDbValue ValueFromVariant(const QVariant& value) {
    CDbValue v;
    if (!value.isValid() || value.isNull()) {
        v.kind = DbValueKind::Null;
        return v;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            v.kind = DbValueKind::Bool;
            v.integer = value.toBool() ? 1 : 0;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            v.kind = DbValueKind::Int64;
            v.integer = value.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            v.kind = DbValueKind::Double;
            v.real = value.toDouble();
            break;
        default:
            v.kind = DbValueKind::String;
            v.text = value.toString();
            break;
    }
    return v;
}

QString FormatDate(const DbDateTime& d) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

}  // namespace

QString DbValueToText(const CDbValue& value) {
    switch (value.kind) {
        case DbValueKind::Empty:
            return QString();
        case DbValueKind::Null:
            return QStringLiteral("NULL");
        case DbValueKind::Int16:
            return QString::asprintf("%d", static_cast<int>(static_cast<int16_t>(value.integer)));
        case DbValueKind::UInt16:
            return QString::asprintf("%d", static_cast<int>(static_cast<uint16_t>(value.integer)));
        case DbValueKind::Int32:
        case DbValueKind::UInt32:
        case DbValueKind::Int:
        case DbValueKind::UInt:
        case DbValueKind::Int64:
        case DbValueKind::UInt64:
        case DbValueKind::Void:
            return QString::asprintf("%d", static_cast<int32_t>(static_cast<uint32_t>(value.integer)));
        case DbValueKind::Float:
            return QString::asprintf("%.4f", static_cast<double>(static_cast<float>(value.real)));
        case DbValueKind::Double:
            return QString::asprintf("%.8f", value.real);
        case DbValueKind::Decimal:
            return QString::asprintf("%.4f", value.real);
        case DbValueKind::Date:
            return FormatDate(value.date);
        case DbValueKind::String:
            return value.text;
        case DbValueKind::Bool:
            return value.integer != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case DbValueKind::Currency:
        case DbValueKind::Error:
        case DbValueKind::Interface:
        case DbValueKind::Int8:
        case DbValueKind::UInt8:
        case DbValueKind::Other:
            break;
    }
    return QStringLiteral("UN_KNOW");
}

bool ParseDbDateTime(const QString& text, DbDateTime* out) {
    const QString t = text.trimmed();
    // Y sep M sep D [(' '|'T') h:m[:s]]
    int values[6] = {0, 0, 0, 0, 0, 0};
    int field = 0;
    int digits = 0;
    int i = 0;
    const int n = t.size();
    auto readNumber = [&](int maxDigits) -> bool {
        digits = 0;
        int v = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128 && digits < maxDigits) {
            v = v * 10 + (t[i].unicode() - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return false;
        values[field++] = v;
        return true;
    };
    if (!readNumber(4)) return false;
    if (i >= n || (t[i] != QLatin1Char('-') && t[i] != QLatin1Char('/'))) return false;
    const QChar dateSep = t[i++];
    if (!readNumber(2)) return false;
    if (i >= n || t[i] != dateSep) return false;
    ++i;
    if (!readNumber(2)) return false;
    if (i < n) {
        if (t[i] != QLatin1Char(' ') && t[i] != QLatin1Char('T')) return false;
        ++i;
        if (!readNumber(2)) return false;
        if (i >= n || t[i] != QLatin1Char(':')) return false;
        ++i;
        if (!readNumber(2)) return false;
        if (i < n) {
            if (t[i] != QLatin1Char(':')) return false;
            ++i;
            if (!readNumber(2)) return false;
        }
        if (i != n) return false;
    }
    DbDateTime d{values[0], values[1], values[2], values[3], values[4], values[5]};
    if (!QDate::isValid(d.year, d.month, d.day) || d.year < 100) return false;
    if (d.hour > 23 || d.minute > 59 || d.second > 59) return false;
    if (out) *out = d;
    return true;
}

CDbRecordset::~CDbRecordset() { Close(); }

void CDbRecordset::Fail(const QString& description) {
    if (m_connection) m_connection->AddError(description, SQLITE_MISUSE);
}

int CDbRecordset::Open(const QString& statement, const QVariantList& params, int /*options*/, int /*cursorType*/,
                       int /*lockType*/) {
    Close();
    if (!m_connection) return -1;
    m_connection->ClearErrors();
    sqlite3_stmt* stmt = nullptr;
    if (!m_connection->Prepare(statement, params, &stmt)) return -1;
    const int columns = sqlite3_column_count(stmt);
    if (columns == 0) {
        sqlite3_finalize(stmt);
        Fail(QStringLiteral("The statement returns no rows; run it with Execute."));
        return -1;
    }
    std::vector<Column> cols;
    QString table;
    bool oneTable = true;
    for (int i = 0; i < columns; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* tableName = sqlite3_column_table_name(stmt, i);
        const char* dbName = sqlite3_column_database_name(stmt, i);
        const char* decl = sqlite3_column_decltype(stmt, i);
        c.originColumn = origin ? QString::fromUtf8(origin) : QString();
        c.declType = decl ? QString::fromUtf8(decl) : QString();
        if (!origin || !tableName || !dbName || qstrcmp(dbName, "main") != 0) {
            oneTable = false;
        } else if (table.isEmpty()) {
            table = QString::fromUtf8(tableName);
        } else if (table != QString::fromUtf8(tableName)) {
            oneTable = false;
        }
        cols.push_back(c);
    }

    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        row.values.reserve(columns);
        for (int i = 0; i < columns; ++i) row.values.push_back(ValueFromColumn(stmt, i, cols[i].declType));
        row.pending.resize(columns);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_connection->AddSqliteError(rc);
        sqlite3_finalize(stmt);
        return -1;
    }
    sqlite3_finalize(stmt);

    // Editable when every column comes from one table whose single-column
    // integer primary key (the rowid) is among them.
    int keyColumn = -1;
    if (oneTable && !table.isEmpty()) {
        int keyCount = 0;
        QString keyName;
        sqlite3_stmt* info = nullptr;
        if (m_connection->Prepare(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table)), {}, &info)) {
            while (sqlite3_step(info) == SQLITE_ROW) {
                if (sqlite3_column_int(info, 5) > 0) {
                    ++keyCount;
                    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2)));
                    keyName = type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0
                                  ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)))
                                  : QString();
                }
            }
            sqlite3_finalize(info);
        }
        if (keyCount == 1 && !keyName.isEmpty()) {
            for (int i = 0; i < columns; ++i) {
                if (cols[i].originColumn.compare(keyName, Qt::CaseInsensitive) == 0) {
                    keyColumn = i;
                    break;
                }
            }
        }
        for (auto& row : rows) {
            if (keyColumn >= 0) row.key = row.values[keyColumn].integer;
        }
    }
    m_columns = std::move(cols);
    m_rows = std::move(rows);
    m_table = keyColumn >= 0 ? table : QString();
    m_keyColumn = keyColumn;
    m_pos = 0;
    m_open = true;
    return m_rows.empty() ? 0 : 1;
}

int CDbRecordset::Close() {
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
    m_table.clear();
    m_keyColumn = -1;
    return 1;
}

int CDbRecordset::MoveFirst() {
    if (!m_open || !FlushPending()) return 0;
    m_pos = 0;
    return 1;
}

int CDbRecordset::MoveLast() {
    if (!m_open || !FlushPending() || m_rows.empty()) return 0;
    m_pos = static_cast<int>(m_rows.size()) - 1;
    return 1;
}

int CDbRecordset::MoveNext() {
    if (!m_open || !FlushPending()) return 0;
    if (m_pos >= static_cast<int>(m_rows.size())) return 0;
    ++m_pos;
    return 1;
}

int CDbRecordset::Move(int count, int fromFirst) {
    if (!m_open) return 0;
    if (fromFirst == 1 && !MoveFirst()) return 0;
    if (!FlushPending()) return 0;
    const int n = static_cast<int>(m_rows.size());
    if (count > 0 && m_pos >= n) return 0;
    if (count < 0 && m_pos < 0) return 0;
    long long target = static_cast<long long>(m_pos) + count;
    if (target > n) target = n;
    if (target < -1) target = -1;
    m_pos = static_cast<int>(target);
    return 1;
}

int CDbRecordset::IsEOF() const { return (!m_open || m_pos >= static_cast<int>(m_rows.size())) ? 1 : 0; }

int CDbRecordset::GetRecordCount() const { return m_open ? static_cast<int>(m_rows.size()) : -1; }

int CDbRecordset::GetFieldCount() const { return m_open ? static_cast<int>(m_columns.size()) : 0; }

int CDbRecordset::GetValue(CDbValue& out, int column) const {
    if (!m_open) {
        // Left to the caller to tell the user; the data layer shows nothing.
        if (m_connection)
            m_connection->AddError(QStringLiteral("The case database may have been disconnected; reconnect and try again."),
                                   SQLITE_MISUSE);
        return 0;
    }
    if (column < 0 || column >= GetFieldCount()) return 0;
    if (!HasCurrentRow()) return 0;
    out = m_rows[m_pos].values[column];
    return 1;
}

int CDbRecordset::GetValueString(QString& out, int column) const {
    CDbValue v;
    if (!GetValue(v, column)) return 0;
    out = DbValueToText(v);
    return 1;
}

int CDbRecordset::AddNew() {
    if (!m_open) return 0;
    if (m_keyColumn < 0) {
        Fail(QStringLiteral("This result cannot take new rows."));
        return 0;
    }
    if (!FlushPending()) return 0;
    Row row;
    row.values.resize(m_columns.size());
    row.pending.resize(m_columns.size());
    row.isNew = true;
    row.dirty = true;
    m_rows.push_back(std::move(row));
    m_pos = static_cast<int>(m_rows.size()) - 1;
    return 1;
}

int CDbRecordset::SetFieldValue(int column, const QVariant& value) {
    if (!HasCurrentRow() || column < 0 || column >= GetFieldCount()) return 0;
    if (m_keyColumn < 0) {
        Fail(QStringLiteral("This result cannot be changed."));
        return 0;
    }
    if (column == m_keyColumn) {
        // The key is the database's to assign: it names the case folder.
        Fail(QStringLiteral("The key column %1 cannot be changed.").arg(m_columns[column].name));
        return 0;
    }
    Row& row = m_rows[m_pos];
    row.pending[column] = value;
    row.values[column] = ValueFromVariant(value);
    row.dirty = true;
    return 1;
}

int CDbRecordset::Update() {
    if (!m_open) return 0;
    if (m_connection) m_connection->ClearErrors();
    return FlushPending();
}

int CDbRecordset::FlushPending() {
    if (!HasCurrentRow()) return 1;
    Row& row = m_rows[m_pos];
    if (!row.dirty) return 1;

    QStringList names;
    QVariantList values;
    QString failure;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (!row.pending[i]) continue;
        QVariant v = *row.pending[i];
        if (IsDateType(m_columns[i].declType) && v.isValid() && !v.isNull() && v.typeId() == QMetaType::QString) {
            // Date columns keep one text form, so that they sort and read back alike.
            const QString text = v.toString();
            DbDateTime d;
            if (text.trimmed().isEmpty()) {
                v = QVariant();
            } else if (ParseDbDateTime(text, &d)) {
                v = FormatDate(d);
            } else {
                failure = QStringLiteral("The text \"%1\" is not a date for column %2.").arg(text, m_columns[i].name);
                break;
            }
        }
        names << QuoteIdentifier(m_columns[i].originColumn);
        values << v;
    }

    bool ok = failure.isEmpty() && m_connection && m_connection->IsOpen();
    if (ok) {
        QString sql;
        const QString table = QuoteIdentifier(m_table);
        const QString key = QuoteIdentifier(m_columns[m_keyColumn].originColumn);
        if (row.isNew) {
            QStringList marks;
            for (int k = 0; k < names.size(); ++k) marks << QStringLiteral("?");
            sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                        .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), key);
        } else {
            QStringList sets;
            for (const auto& nm : names) sets << nm + QStringLiteral("=?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=? RETURNING %3")
                      .arg(table, sets.join(QLatin1Char(',')), key);
            values << QVariant::fromValue<qlonglong>(row.key);
        }
        sqlite3_stmt* stmt = nullptr;
        ok = m_connection->Prepare(sql, values, &stmt) != 0;
        if (ok) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                row.key = sqlite3_column_int64(stmt, 0);
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                }
            } else if (rc == SQLITE_DONE) {
                failure = QStringLiteral("The row no longer exists.");
            }
            if (rc != SQLITE_DONE) {
                m_connection->AddSqliteError(rc);
                ok = false;
            }
            sqlite3_finalize(stmt);
            if (!failure.isEmpty()) ok = false;
        }
    } else if (failure.isEmpty()) {
        failure = QStringLiteral("The case database is not open.");
    }
    if (!failure.isEmpty()) Fail(failure);

    if (!ok) {
        // The row keeps what the database holds: a new row is dropped, a
        // changed one reads its stored values again.
        if (row.isNew) {
            m_rows.erase(m_rows.begin() + m_pos);
        } else {
            std::fill(row.pending.begin(), row.pending.end(), std::nullopt);
            row.dirty = false;
            ReloadRow(row);
        }
        return 0;
    }
    row.isNew = false;
    row.dirty = false;
    std::fill(row.pending.begin(), row.pending.end(), std::nullopt);
    ReloadRow(row);
    return 1;
}

bool CDbRecordset::ReloadRow(Row& row) {
    if (!m_connection || m_keyColumn < 0) return false;
    QStringList names;
    for (const auto& c : m_columns) names << QuoteIdentifier(c.originColumn);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                            .arg(names.join(QLatin1Char(',')), QuoteIdentifier(m_table),
                                 QuoteIdentifier(m_columns[m_keyColumn].originColumn));
    sqlite3_stmt* stmt = nullptr;
    if (!m_connection->Prepare(sql, {QVariant::fromValue<qlonglong>(row.key)}, &stmt)) return false;
    bool found = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
            row.values[i] = ValueFromColumn(stmt, i, m_columns[i].declType);
        found = true;
    }
    sqlite3_finalize(stmt);
    return found;
}
