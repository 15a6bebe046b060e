#pragma once

#include "data/Schema.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

// Inserts rows into one table through prepared statements that carry many rows each,
// which saves most of the per-statement cost on both dialects. Values are given in the
// order of the named columns and stored as the schema says: texts cut to their column's
// width with TrimToWidth (an empty text is stored as NULL), dates as dates, date-times
// as the program stores them. Rows still buffered are written by flush().
class TableWriter
{
public:
    TableWriter(QSqlDatabase db, const QString &table, const QStringList &columns);
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // The rows of this table refer to rows of the parent's: the parent's buffered rows
    // are written before any of this table's.
    void dependsOn(TableWriter &parent) { m_parents.append(&parent); }

    // Throws EDatabaseError when a statement fails.
    void add(const QVariantList &values);
    void flush();

    const QString &table() const { return m_table->name; }
    qint64 rowsWritten() const { return m_written; }

private:
    QVariant stored(int column, const QVariant &value) const;
    QSqlQuery &statementFor(int rows);
    QString insertStatement(int rows) const;

    QSqlDatabase m_db;
    const TableDef *m_table;
    QList<const ColumnDef *> m_columns;
    QList<TableWriter *> m_parents;
    int m_rowsPerStatement;
    QHash<int, std::shared_ptr<QSqlQuery>> m_statements; // by number of rows
    QVariantList m_pending;
    qint64 m_written = 0;
};
