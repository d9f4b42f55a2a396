#pragma once

// A static result set on a CDbConnection: all rows are read when the
// statement opens, the cursor moves over them, and every value reads as text.
// A result whose columns all come from one table and include that table's
// integer key can also take new rows (AddNew) and changed values
// (SetFieldValue), written back by Update with bound parameters.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

class CDbConnection;

// The kinds of value a field can hold; each has its text form (DbValueToText).
enum class DbValueKind {
    Empty,
    Null,
    Int16,
    Int32,
    UInt32,
    Int,
    UInt,
    Int64,
    UInt64,
    Void,
    UInt16,
    Float,
    Double,
    Decimal,
    Date,
    String,
    Bool,
    Currency,
    Error,
    Interface,
    Int8,
    UInt8,
    Other,
};

struct DbDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct CDbValue {
    DbValueKind kind = DbValueKind::Empty;
    int64_t integer = 0;   // the integer kinds and Bool
    double real = 0.0;     // Float, Double, Decimal
    QString text;          // String
    DbDateTime date;       // Date
};

// The text form of a value: "" empty, "NULL", "%d" of the low 32 bits of the
// integers, "%.4f" float and decimal, "%.8f" double, dates as
// "%Y-%m-%d %H:%M:%S", "TRUE"/"FALSE", the text itself, else "UN_KNOW".
QString DbValueToText(const CDbValue& value);

// Reads "Y-M-D", "Y-M-D h:m" or "Y-M-D h:m:s" ('/' or '-' between the date
// parts, ' ' or 'T' before the time). False for anything else or a date that
// does not exist.
bool ParseDbDateTime(const QString& text, DbDateTime* out);

class CDbRecordset {
public:
    CDbRecordset() = default;
    explicit CDbRecordset(CDbConnection* connection) : m_connection(connection) {}
    ~CDbRecordset();
    CDbRecordset(const CDbRecordset&) = delete;
    CDbRecordset& operator=(const CDbRecordset&) = delete;

    void SetConnection(CDbConnection* connection) { m_connection = connection; }

    // Runs the query, the values bound to its '?' parameters in order.
    // -1 when no connection is set or the statement fails (or returns no
    // columns: it is then not run), 1 when it gave at least one row, 0 when
    // none. Options, cursor and lock type are accepted as callers pass them
    // (text command, static, optimistic) and have no further effect.
    int Open(const QString& statement, const QVariantList& params = {}, int options = 1,
             int cursorType = 3, int lockType = 3);
    // 1 when closed or nothing to close; pending changes are dropped.
    int Close();
    bool IsOpen() const { return m_open; }

    int MoveFirst();
    int MoveLast();
    int MoveNext();
    // With fromFirst 1, MoveFirst first; then count rows on from the current
    // one. Moving past either end stops there (end of rows / before the first).
    int Move(int count, int fromFirst = 0);
    int IsEOF() const;

    int GetRecordCount() const;
    int GetFieldCount() const;

    // A new row at the end, made current; written by Update.
    int AddNew();
    // Writes the pending new row or changed values of the current row in one
    // statement. 1 on success (or nothing pending), 0 on a database error or
    // a value the column cannot take; the row then keeps its stored values.
    int Update();

    // 1 with the column's value of the current row as text; 0 for a closed
    // recordset, a column out of range, or no current row.
    int GetValueString(QString& out, int column) const;
    int GetValue(CDbValue& out, int column) const;

    // Puts a value (text, number or null QVariant) into the column of the
    // current row, to be written by Update. 0 when there is no current row,
    // the column is out of range or the result cannot be written back.
    int SetFieldValue(int column, const QVariant& value);

private:
    struct Column {
        QString name;
        QString originColumn;
        QString declType;
    };
    struct Row {
        std::vector<CDbValue> values;
        std::vector<std::optional<QVariant>> pending;
        int64_t key = 0;
        bool isNew = false;
        bool dirty = false;
    };

    bool HasCurrentRow() const { return m_open && m_pos >= 0 && m_pos < static_cast<int>(m_rows.size()); }
    int FlushPending();
    bool ReloadRow(Row& row);
    void Fail(const QString& description);

    CDbConnection* m_connection = nullptr;
    bool m_open = false;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_pos = 0;
    QString m_table;       // the one table all columns come from, when editable
    int m_keyColumn = -1;  // its integer key among the columns
};
