#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;

// Reads the rows of one statement once, forward, for files written row by row. On SQLite
// the rows come straight from the engine as UTF-8, without the per-value copies of the
// SQL module; on any other driver through QSqlQuery. Both give the same values.
class TRowReader
{
public:
    // Throws EDatabaseError when the statement cannot run.
    TRowReader(QSqlDatabase db, const QString &sql);
    ~TRowReader();
    TRowReader(const TRowReader &) = delete;
    TRowReader &operator=(const TRowReader &) = delete;

    // The next row; false after the last. Throws EDatabaseError when the read fails, so
    // that a failed read never looks like the end of the rows.
    bool Next();

    bool IsNull(int column) const;
    // The column's value as text in UTF-8 (empty for null), valid until the next row.
    QByteArrayView Utf8(int column);
    // The column's value as the SQL module would give it.
    QVariant Value(int column) const;

private:
    void fail(int status) const;

    QSqlDatabase m_db;
    QString m_sql;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<int> m_types; // of the current row, read before any value is converted
    std::unique_ptr<QSqlQuery> m_query;
    std::vector<QByteArray> m_texts; // the current row's texts when read through the query
};
