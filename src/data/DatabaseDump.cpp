/*
 * Copies every table of the database into a line-based JSON file and loads such a file back. A
 * copy is a format line; then, for each table, a header object naming the table and its columns,
 * followed by one JSON array per row; then an end object with each table's row count.
 * WriteDatabaseDump writes it inside a read snapshot, and readDump walks it line by line, handing
 * headers and rows to callbacks. CheckDatabaseDump runs readDump with empty callbacks to validate
 * only. loadDump empties the tables and inserts the rows in one write transaction, committing only
 * after readDump accepted the end line.
 */
#include "data/DatabaseDump.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/LockWait.h"
#include "data/Schema.h"
#include "data/SchemaOrder.h"
#include "data/ValueFit.h"
#include "data/WriteTransaction.h"
#include "trace/Exceptions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

// Version 2 ends with a line holding the row count of every table; a copy without it
// (version 1, or one cut short) is never loaded.
const QByteArray formatLine = QByteArrayLiteral("{\"format\":\"pelidor-dump\",\"version\":2}");
const QByteArray earlierFormatLine = QByteArrayLiteral("{\"format\":\"pelidor-dump\",\"version\":1}");
const QString endKey = QStringLiteral("end");
const QString rowsKey = QStringLiteral("rows");

// Converts the raw value to the column's kind first, so the JSON type follows the schema rather
// than the driver. Integers and flags become numbers, Number and Money become doubles, dates
// become ISO text, and date-times become text with milliseconds.
QJsonValue toJson(const ColumnDef &column, const QVariant &raw)
{
    if (raw.isNull())
        return QJsonValue::Null;
    const QVariant value = ToKind(KindOfColumn(column.kind), raw);
    switch (column.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QJsonValue(value.toLongLong());
    case ColumnKind::Number:
    case ColumnKind::Money:
        return QJsonValue(value.toDouble());
    case ColumnKind::Date:
        return value.toDate().toString(Qt::ISODate);
    case ColumnKind::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case ColumnKind::Text:
    case ColumnKind::RichText:
        return value.toString();
    }
    // Reached only for a kind the switch does not list; such a value is written as null.
    return QJsonValue::Null;
}

// Reverses toJson by the kind of the header's column. JSON null becomes a null QVariant, integers
// come back as qint64, and date-times are read with milliseconds and passed through ToDatabase.
QVariant fromJson(const ColumnDef &column, const QJsonValue &value)
{
    if (value.isNull())
        return QVariant();
    switch (column.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QVariant(qint64(value.toInteger()));
    case ColumnKind::Number:
    case ColumnKind::Money:
        return value.toDouble();
    case ColumnKind::Date:
        return QDate::fromString(value.toString(), Qt::ISODate);
    case ColumnKind::DateTime:
        return ToDatabase(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
    case ColumnKind::Text:
    case ColumnKind::RichText:
        return value.toString();
    }
    return QVariant();
}

void writeLine(QIODevice &out, const QByteArray &line)
{
    // A short write or a failed newline throws, so a full disk shows as an error instead of
    // leaving a copy silently cut short.
    if (out.write(line) != line.size() || !out.putChar('\n'))
        throw EPelidor(QStringLiteral("Cannot write the database copy: ") + out.errorString());
}

// The columns of a table that the database has: a database of an older layout is copied
// as it is, and loads into the current one.
QList<const ColumnDef *> presentColumns(QSqlDatabase db, const TableDef &table)
{
    // Keeps the schema columns the live table has, matched by name in the record the driver
    // reports. A table with none of them gives an empty list, and writeTable skips it.
    QList<const ColumnDef *> columns;
    const QSqlRecord record = db.record(CatalogName(table.name, DialectOf(db)));
    for (const ColumnDef &column : table.columns) {
        if (record.indexOf(column.name) >= 0)
            columns << &column;
    }
    return columns;
}

qint64 countRows(QSqlDatabase db, const QString &tableName)
{
    QSqlQuery query(db);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableName);
    if (!query.exec(sql) || !query.next())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    return query.value(0).toLongLong();
}

// Writes the table's lines and gives its row count, checked against the database's
// count in the same snapshot: a read that stopped early is a failure, not a short table.
qint64 writeTable(QSqlDatabase db, const TableDef &table, QIODevice &out)
{
    const QList<const ColumnDef *> columns = presentColumns(db, table);
    // -1 marks a table the database does not have: no header is written for it, and
    // WriteDatabaseDump leaves it out of the end line's counts.
    if (columns.isEmpty())
        return -1;
    QStringList names;
    for (const ColumnDef *column : columns)
        names << column->name;
    QJsonObject header;
    header.insert(QStringLiteral("table"), table.name);
    header.insert(QStringLiteral("columns"), QJsonArray::fromStringList(names));
    writeLine(out, QJsonDocument(header).toJson(QJsonDocument::Compact));
    QSqlQuery query(db);
    // Forward-only lets the driver hand over rows one by one instead of keeping them all for
    // backward scrolling.
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table.name);
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    qint64 rows = 0;
    while (query.next()) {
        QJsonArray row;
        for (int i = 0; i < columns.size(); ++i)
            row.append(toJson(*columns.at(i), query.value(i)));
        writeLine(out, QJsonDocument(row).toJson(QJsonDocument::Compact));
        ++rows;
    }
    // next() returning false also ends the loop on a read error, so the error is checked here
    // before counting is trusted.
    if (query.lastError().isValid())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    if (rows != countRows(db, table.name))
        throw EPelidor(QStringLiteral("The database copy of %1 read %2 rows where the table has %3.")
                           .arg(table.name)
                           .arg(rows)
                           .arg(countRows(db, table.name)));
    return rows;
}

// A read transaction that sees one moment of the database however long the copy takes.
void beginSnapshot(QSqlDatabase db)
{
    // PostgreSQL gets repeatable read, read only, so every table's SELECT and COUNT see the same
    // moment. Other dialects get a plain BEGIN with the database's own isolation.
    if (DialectOf(db) == Dialect::PostgreSQL)
        ExecSql(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    else
        ExecSql(db, QStringLiteral("BEGIN"));
}

// The table being loaded: its schema entry, its columns in the header's order, and the prepared
// INSERT reused for each of its rows. startTable replaces them at each header.
struct LoadTarget
{
    const TableDef *table = nullptr;
    QList<const ColumnDef *> columns;
    std::unique_ptr<QSqlQuery> insert;
    QStringList *changes = nullptr; // values changed to fit
};

void startTable(QSqlDatabase db, const QJsonObject &header, LoadTarget &target)
{
    // The header's name is resolved against the current schema; a table the schema lacks stops the
    // load.
    target.table = FindTable(header.value(QStringLiteral("table")).toString());
    if (!target.table)
        throw EPelidor(QStringLiteral("The database copy holds an unknown table ")
            + header.value(QStringLiteral("table")).toString());
    target.columns.clear();
    QStringList names;
    // Columns are taken in the header's order, which is the order of the values in each row; a
    // column the schema lacks stops the load.
    for (const QJsonValue &name : header.value(QStringLiteral("columns")).toArray()) {
        const ColumnDef *column = target.table->column(name.toString());
        if (!column)
            throw EPelidor(QStringLiteral("The database copy holds an unknown column ") + name.toString());
        target.columns << column;
        names << column->name;
    }
    // One marker per column: three columns give VALUES (?, ?, ?), bound by position in insertRow.
    QStringList markers;
    for (int i = 0; i < names.size(); ++i)
        markers << QStringLiteral("?");
    const QString sql
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(target.table->name, names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    target.insert = std::make_unique<QSqlQuery>(db);
    if (!target.insert->prepare(sql))
        throw EDatabaseError::fromSqlError(target.insert->lastError(), db.driverName(), sql);
}

void insertRow(QSqlDatabase db, const QJsonArray &row, LoadTarget &target)
{
    // A row with no header before it (table still null) is refused, and so is a row whose number
    // of values differs from the header's columns.
    if (!target.table || row.size() != target.columns.size())
        throw EPelidor(QStringLiteral("The database copy is damaged: a row does not match its table."));
    QVariantList values;
    for (int i = 0; i < row.size(); ++i)
        values << fromJson(*target.columns.at(i), row.at(i));
    // Values are fitted to the column definitions for this dialect before binding; what was
    // changed goes to target.changes, the list the caller passed in.
    FitRowToColumns(*target.table, target.columns, values, DialectOf(db), target.changes);
    for (int i = 0; i < values.size(); ++i)
        target.insert->bindValue(i, values.at(i));
    if (!target.insert->exec())
        throw EDatabaseError::fromSqlError(target.insert->lastError(), db.driverName(), target.insert->lastQuery());
}

void emptyEveryTable(QSqlDatabase db)
{
    // Deletes in reverse creation order, so child rows go before the parent rows they refer to.
    QList<const TableDef *> order = TablesInCreationOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        ExecSql(db, QStringLiteral("DELETE FROM ") + (*it)->name);
}

[[noreturn]] void refuseIncomplete(const QString &why)
{
    throw EPelidor(QStringLiteral("The database copy is incomplete: %1. It is not loaded.").arg(why));
}

void checkEnd(const QJsonObject &end, const QMap<QString, qint64> &counted)
{
    // The end line must name exactly the tables whose headers were read, each with the rows
    // counted while reading. For example, a header followed by 3 rows needs 3 under that table's
    // name. A missing count reads as -1 and fails.
    if (end.value(endKey).toString() != QLatin1String("pelidor-dump"))
        refuseIncomplete(QStringLiteral("its end line is not one of this program"));
    const QJsonObject rows = end.value(rowsKey).toObject();
    if (rows.keys() != QStringList(counted.keys()))
        refuseIncomplete(QStringLiteral("its end line names other tables than it holds"));
    for (auto table = counted.cbegin(); table != counted.cend(); ++table) {
        const qint64 expected = rows.value(table.key()).toInteger(-1);
        if (expected != table.value())
            refuseIncomplete(QStringLiteral("%1 has %2 rows where its end line says %3")
                                 .arg(table.key())
                                 .arg(table.value())
                                 .arg(expected));
    }
}

// Reads a copy line by line, handing on its table lines and rows, and refuses it unless
// it ends in its end line with the row count of every table it holds.
void readDump(QIODevice &in, const std::function<void(const QJsonObject &)> &onTable,
    const std::function<void(const QJsonArray &)> &onRow)
{
    const QByteArray first = in.readLine().trimmed();
    // A version-1 copy gets its own message rather than being called a foreign file.
    if (first == earlierFormatLine)
        refuseIncomplete(QStringLiteral("it was made by an earlier version, which wrote no end line or row counts"));
    if (first != formatLine)
        throw EPelidor(QStringLiteral("The file is not a database copy of this program."));
    QMap<QString, qint64> counted;
    QString table;
    bool ended = false;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        // Blank lines are skipped anywhere. Any other line after the end line is damage, since the
        // end line must come last.
        if (line.isEmpty())
            continue;
        if (ended)
            throw EPelidor(QStringLiteral("The database copy is damaged: lines follow its end line."));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError)
            throw EPelidor(QStringLiteral("The database copy is damaged: ") + error.errorString());
        // An object with an end key is the end line, an object without one is a table header, and
        // an array is a row of the last header.
        if (document.isObject() && document.object().contains(endKey)) {
            checkEnd(document.object(), counted);
            ended = true;
        } else if (document.isObject()) {
            table = document.object().value(QStringLiteral("table")).toString();
            // A header starts its count at zero, so a table with no rows must still appear in the
            // end line, with 0.
            counted.insert(table, 0);
            onTable(document.object());
        } else {
            if (table.isEmpty())
                throw EPelidor(QStringLiteral("The database copy is damaged: a row comes before its table."));
            ++counted[table];
            onRow(document.array());
        }
    }
    // Input ran out before the end line, so the copy was cut short. During a load this throw comes
    // before loadDump's commit.
    if (!ended)
        refuseIncomplete(QStringLiteral("it has no end line, so it was cut short"));
}

} // namespace

void WriteDatabaseDump(QSqlDatabase db, QIODevice &out)
{
    // The snapshot is rolled back on success as on failure: it only read, so nothing is kept, and
    // rolling back ends it.
    beginSnapshot(db);
    try {
        writeLine(out, formatLine);
        // Parents first, so a load can insert in the order it reads.
        QJsonObject rows;
        for (const TableDef *table : TablesInCreationOrder()) {
            const qint64 count = writeTable(db, *table, out);
            if (count >= 0)
                rows.insert(table->name, count);
        }
        QJsonObject end;
        end.insert(endKey, QStringLiteral("pelidor-dump"));
        end.insert(rowsKey, rows);
        writeLine(out, QJsonDocument(end).toJson(QJsonDocument::Compact));
    } catch (...) {
        // Ends the snapshot on failure too, so the connection is not left inside an open
        // transaction.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

bool IsDatabaseDump(QIODevice &in)
{
    // Peeks without consuming, so the device can still be read from its start. Either version's
    // format line is accepted, so a version-1 copy is passed on to get its own message instead of
    // being taken for a foreign file.
    const QByteArray start = in.peek(formatLine.size() + 1);
    return start == formatLine + '\n' || start == earlierFormatLine + '\n';
}

QString CheckDatabaseDump(QIODevice &in)
{
    // Each refusal comes back as its message; an empty string means the copy passed every check.
    try {
        readDump(
            in, [](const QJsonObject &) {}, [](const QJsonArray &) {});
    } catch (const EPelidor &e) {
        return e.message();
    }
    return QString();
}

QString CheckDatabaseDumpFile(const QString &file)
{
    QFile in(file);
    // A file that cannot be opened is reported the same way, as a message rather than a thrown
    // error.
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read file \"%1\". %2").arg(file, in.errorString());
    return CheckDatabaseDump(in);
}

namespace {

void loadDump(QSqlDatabase db, QIODevice &in, const QString &marker, QStringList *changes)
{
    // Emptying and refilling happen in this one transaction, whose commit comes only after every
    // row was inserted and the end line accepted.
    WriteTransaction transaction(db, QStringLiteral("load_copy"));
    HoldEveryTable(db);
    emptyEveryTable(db);
    LoadTarget target;
    target.changes = changes;
    readDump(
        in, [&](const QJsonObject &header) { startTable(db, header, target); },
        [&](const QJsonArray &row) { insertRow(db, row, target); });
    // A non-empty marker is written to SYS_USE in the same transaction as the rows, so it is
    // present exactly when the load committed.
    if (!marker.isEmpty()) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES (?)"));
        insert.addBindValue(marker);
        if (!insert.exec())
            throw EDatabaseError::fromSqlError(insert.lastError(), db.driverName(), insert.lastQuery());
    }
    transaction.commit();
}

} // namespace

void LoadDatabaseDump(QSqlDatabase db, QIODevice &in, const QString &marker, QStringList *changes)
{
    WithLockWaitLimit(db, RestoreOperation, [&] { loadDump(db, in, marker, changes); });
}
