/*
 * Inserts rows into one table in batches, each batch sent as one multi-row prepared statement. The
 * prepared statements are cached by their row count. add converts each value as it arrives and
 * sends the batch once the buffer holds a full one. flush first flushes the parent writers, so
 * rows that others refer to reach the database before the rows that refer to them. The batch size
 * comes from the column count, which keeps each statement's bound values under the per-statement
 * limit.
 */
#include "TableWriter.h"

#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/ValueRoutines.h"
#include "trace/Exceptions.h"

#include <QSqlError>

namespace {

// Below SQLite's oldest limit of bound values per statement (999).
constexpr int MaxValuesPerStatement = 990;
// Caps the batch for tables with few columns, where the value limit alone would allow very long
// statements.
constexpr int MaxRowsPerStatement = 200;

} // namespace

TableWriter::TableWriter(QSqlDatabase db, const QString &table, const QStringList &columns)
    : m_db(std::move(db)), m_table(FindTable(table))
{
    if (!m_table)
        throw EPelidor(QStringLiteral("Unknown table %1").arg(table));
    for (const QString &name : columns) {
        const ColumnDef *column = m_table->column(name);
        if (!column)
            throw EPelidor(QStringLiteral("Unknown column %1.%2").arg(table, name));
        m_columns.append(column);
    }
    // For example, 10 columns give 990 / 10 = 99 rows, 3 columns give 330 rows capped to 200, and
    // more than 990 columns give 0 rows raised to 1.
    m_rowsPerStatement = std::clamp(MaxValuesPerStatement / int(m_columns.size()), 1, MaxRowsPerStatement);
    m_pending.reserve(m_rowsPerStatement * m_columns.size());
}

TableWriter::~TableWriter() = default;

void TableWriter::add(const QVariantList &values)
{
    if (values.size() != m_columns.size())
        throw EPelidor(
            QStringLiteral("%1: %2 values for %3 columns").arg(m_table->name).arg(values.size()).arg(m_columns.size()));
    for (int i = 0; i < values.size(); ++i)
        m_pending.append(stored(i, values.at(i)));
    // Only a full batch is sent here; a shorter remainder waits for an explicit flush.
    if (m_pending.size() == m_rowsPerStatement * m_columns.size())
        flush();
}

void TableWriter::flush()
{
    if (m_pending.isEmpty())
        return;
    // Parents flush their own parents in turn, so a chain such as vendor, invoice, part is written
    // top-down.
    for (TableWriter *parent : std::as_const(m_parents))
        parent->flush();
    // m_pending always holds whole rows, because add rejects a row of the wrong length before it
    // appends anything.
    const int rows = int(m_pending.size() / m_columns.size());
    QSqlQuery &statement = statementFor(rows);
    for (int i = 0; i < m_pending.size(); ++i)
        statement.bindValue(i, m_pending.at(i));
    if (!statement.exec())
        throw EDatabaseError::fromSqlError(
            statement.lastError(), m_db.driverName(), QStringLiteral("INSERT INTO ") + m_table->name);
    m_written += rows;
    m_pending.clear();
}

QVariant TableWriter::stored(int column, const QVariant &value) const
{
    const ColumnDef &def = *m_columns.at(column);
    // Only QString values are trimmed and blanked to NULL; other types, including null variants,
    // go through ToDatabase.
    if (def.isText() && value.metaType().id() == QMetaType::QString) {
        const QString text = def.width > 0 ? TrimToWidth(value.toString(), def.width) : value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return ToDatabase(value);
}

QSqlQuery &TableWriter::statementFor(int rows)
{
    // In practice two row counts occur: the full batch size and the size of the last remainder.
    std::shared_ptr<QSqlQuery> &statement = m_statements[rows];
    if (!statement) {
        auto prepared = std::make_shared<QSqlQuery>(m_db);
        const QString sql = insertStatement(rows);
        if (!prepared->prepare(sql))
            throw EDatabaseError::fromSqlError(prepared->lastError(), m_db.driverName(), sql);
        statement = prepared;
    }
    return *statement;
}

QString TableWriter::insertStatement(int rows) const
{
    QStringList names;
    for (const ColumnDef *column : m_columns)
        names << column->name;
    const QString row
        = QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table->name, names.join(QStringLiteral(", ")), QStringList(rows, row).join(QLatin1Char(',')));
}
