/*
 * Implements a dataset over an SQL statement. It prepares the statement with its named parameters,
 * reads rows forward-only through the main connection, a pooled read connection or in windows, and
 * describes each column from the schema where it can. When the dataset is asked to be live and
 * reads from a single plain table, inserts, updates and deletes are written back as statements
 * with positional markers. Updates and deletes require the row to still hold what was read, and
 * when such a write touches no row, EWriteConflict is raised. Every instance sits in a
 * process-wide list, so all datasets of one connection can be closed together.
 */
#include "data/SqlDataSet.h"

#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SqlParameters.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace {

// Writing is enabled only for a table name made of one identifier. "CUSTOMER" passes; an empty
// name, or one with a dot or a blank, does not, and the dataset then stays read-only.
bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Blank entries are dropped and the rest are trimmed and upper-cased, so "key1; key2;" gives KEY1,
// KEY2.
QStringList upperNames(const QStringList &names)
{
    QStringList upper;
    for (const QString &name : names) {
        if (!name.trimmed().isEmpty())
            upper << name.trimmed().toUpper();
    }
    return upper;
}

// Upper-cased so that driver names compare with the upper-case field names made by fieldDefs.
QStringList recordNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toUpper();
    return names;
}

// The schema's description of a result column: from the table the driver names as its
// origin, the dataset's table, or else any table that has a column of that name (the
// schema gives a name one meaning everywhere).
const ColumnDef *schemaColumn(const QString &origin, const QString &table, const QString &column)
{
    // The driver's origin table is tried before the dataset's table, so a joined column is
    // described by its own table when the driver reports one.
    for (const QString &candidate : {origin, table}) {
        if (!candidate.isEmpty()) {
            if (const ColumnDef *found = FindColumn(candidate, column))
                return found;
        }
    }
    // The fallback returns the first table in schema order that has a column of that name.
    for (const TableDef &def : SchemaTables()) {
        if (const ColumnDef *found = def.column(column))
            return found;
    }
    return nullptr;
}

// A table's columns and identity: from the schema, or from the database's catalogue for a
// table the schema does not describe.
QStringList tableColumns(QSqlDatabase db, const QString &table)
{
    if (const TableDef *def = FindTable(table))
        return upperNames(def->columnNames());
    // PostgreSQL stores unquoted identifiers in lower case, so the catalogue is asked for the
    // lower-case name.
    const bool postgres = DialectOf(db) == Dialect::PostgreSQL;
    return recordNames(db.record(postgres ? table.toLower() : table));
}

QStringList identityColumns(QSqlDatabase db, const QString &table)
{
    if (FindTable(table))
        return upperNames(IdentityColumns(table));
    const bool postgres = DialectOf(db) == Dialect::PostgreSQL;
    return recordNames(db.primaryIndex(postgres ? table.toLower() : table));
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null equals only another null, so changing a value from null to an empty string counts as
    // a change and is written.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

} // namespace

QString HoldsValueCondition(QSqlDatabase db, const QString &column, TFieldKind kind, const QString &marker)
{
    // Null-safe equality for the optimistic checks: two nulls match, while a null and a value do
    // not. SQLite spells it IS and compares its text-stored dates through julianday, so two
    // spellings of the same moment match. Other dialects use IS NOT DISTINCT FROM.
    if (DialectOf(db) != Dialect::SQLite)
        return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(column, marker);
    if (kind == TFieldKind::Date || kind == TFieldKind::DateTime)
        return QStringLiteral("julianday(%1) IS julianday(%2)").arg(column, marker);
    return QStringLiteral("%1 IS %2").arg(column, marker);
}

namespace {

QList<TSqlDataSet *> &allSqlDataSets()
{
    // Holds every constructed instance. The constructor adds each one and the destructor removes
    // it, so the list never holds a destroyed dataset.
    static QList<TSqlDataSet *> all;
    return all;
}

} // namespace

TSqlDataSet::TSqlDataSet(const QString &name, QObject *parent)
    : TDataSet(name, parent), m_connectionName(PLD_Data_Database)
{
    allSqlDataSets() << this;
}

TSqlDataSet::~TSqlDataSet()
{
    allSqlDataSets().removeAll(this);
    // Finishes any query and hands back a read connection still held, even when the dataset is
    // destroyed while open.
    releaseCursor();
}

void CloseConnectionDataSets(const QString &connectionName)
{
    // Active datasets of the connection are gathered first and closed afterwards, so closing does
    // not change the list being walked. The QPointer skips any dataset deleted by an earlier
    // Close. Idle read connections of that connection are then closed as well.
    QList<QPointer<TSqlDataSet>> open;
    for (TSqlDataSet *dataSet : std::as_const(allSqlDataSets())) {
        if (dataSet->Active() && dataSet->ConnectionName() == connectionName)
            open << dataSet;
    }
    for (const QPointer<TSqlDataSet> &dataSet : std::as_const(open)) {
        if (dataSet)
            dataSet->Close();
    }
    CloseReadConnections(connectionName);
}

void TSqlDataSet::SetSQL(const QString &sql)
{
    // Closes first, because an open cursor's statement and parameter layout would no longer match.
    // The parameter order lists each name once, in order of first appearance: names A, B, A give
    // the order A, B, while binding still uses all three occurrences.
    Close();
    m_sql = sql;
    m_parsedSql = ParseSqlParameters(sql);
    m_paramOrder.clear();
    for (const QString &name : std::as_const(m_parsedSql.names)) {
        if (!m_paramOrder.contains(name))
            m_paramOrder << name;
    }
}

QStringList TSqlDataSet::ParamNames() const
{
    return m_paramOrder;
}

void TSqlDataSet::SetParamValue(const QString &name, const QVariant &value)
{
    // Values are stored under the upper-cased name, so SetParamValue("key", v) and
    // ParamValue("KEY") refer to the same entry.
    m_paramValues.insert(name.toUpper(), value);
}

QVariant TSqlDataSet::ParamValue(const QString &name) const
{
    return m_paramValues.value(name.toUpper());
}

QString TSqlDataSet::TableName() const
{
    if (!m_tableName.isEmpty())
        return m_tableName;
    // Without an explicit table, the first identifier after the first FROM is taken and
    // upper-cased. "select * from customer c" gives CUSTOMER, while "FROM (SELECT ..." gives an
    // empty name.
    static const QRegularExpression firstFrom(
        QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
    return firstFrom.match(m_sql).captured(1).toUpper();
}

QSqlDatabase TSqlDataSet::database() const
{
    // Looks up the named connection without opening it. OpenCursor itself checks whether the
    // connection is open.
    return QSqlDatabase::database(m_connectionName, false);
}

// ---- reading -------------------------------------------------------------------------

std::vector<TDataSet::TFieldDef> TSqlDataSet::OpenCursor()
{
    // A closed connection that was lost raises the server-unreachable error; any other closed
    // connection raises a plain failure.
    QSqlDatabase main = LiveDatabase(m_connectionName);
    if (!main.isOpen() && ConnectionLost(main))
        throw EDatabaseError(ServerUnreachableText, 0, false);
    if (!main.isOpen())
        Fail(QStringLiteral("The database is not connected."));
    // Per-open state is reset so that nothing from an earlier cursor carries over. This covers the
    // end flag, the anchor, the written rows and the order indexes.
    m_atEnd = false;
    m_anchor = {};
    m_written.clear();
    m_orderIndexes.clear();
    m_readThroughMain = MustReadThroughConnection(main);
    // There are three paths: windowed reading, the main connection itself, or a read connection
    // taken from the pool.
    if (!m_readThroughMain && readsInWindows(main)) {
        std::vector<TFieldDef> defs = openWindows();
        prepareWriting(defs);
        return defs;
    }
    if (m_readThroughMain) {
        execQuery(main);
    } else {
        m_reader = TReadConnection::Acquire(main);
        try {
            execQuery(m_reader.database());
        } catch (const EDatabaseError &e) {
            // A read connection the server dropped while it was idle: once more on a new one.
            if (!e.serverUnreachable())
                throw;
            // The retry happens only once; a second failure on the new connection propagates.
            CloseReadConnections(m_connectionName); // all idle ones are from before
            m_reader = TReadConnection::Acquire(main);
            execQuery(m_reader.database());
        }
    }
    if (inTotalOrder())
        noteOrderColumns(m_query->record());
    std::vector<TFieldDef> defs = fieldDefs(m_query->record());
    prepareWriting(defs);
    return defs;
}

void TSqlDataSet::execQuery(QSqlDatabase db)
{
    const TSqlWithParameters &parsed = m_parsedSql;
    bool ok = false;
    // kept is true when the query runs on the held read connection, whose cache supplies the
    // prepared statement. Otherwise a fresh forward-only query is prepared, which lets the driver
    // stream rows instead of buffering them.
    const bool kept = !m_reader.isNull() && m_reader.database().connectionName() == db.connectionName();
    if (kept) {
        m_query = m_reader.PreparedStatement(parsed.sql, &ok);
    } else {
        m_query = std::make_shared<QSqlQuery>(db);
        m_query->setForwardOnly(true);
        ok = m_query->prepare(parsed.sql);
    }
    if (ok) {
        // Each marker is bound by its position in the parsed order, so a name used twice is bound
        // twice with the same value.
        for (int i = 0; i < parsed.names.size(); ++i)
            m_query->bindValue(i, ToDatabase(boundParamValue(parsed.names.at(i))));
        ok = m_query->exec();
    }
    // On failure a cached statement is dropped, so the next open prepares it anew. The cursor is
    // released before the error is thrown, so no half-open query remains.
    if (!ok) {
        const QSqlError error = m_query->lastError();
        if (kept)
            m_reader.DropStatement(parsed.sql);
        releaseCursor();
        throw EDatabaseError::fromSqlError(error, db.driverName(), Name());
    }
}

QVariant TSqlDataSet::boundParamValue(const QString &name) const
{
    // A value set with SetParamValue wins. Otherwise an active master dataset's field of the same
    // name supplies it, which lets a detail query follow its master row; with neither, the
    // parameter is bound as null.
    if (m_paramValues.contains(name))
        return m_paramValues.value(name);
    const TDataSource *master = MasterSource();
    const TDataSet *masterSet = master ? master->DataSet() : nullptr;
    if (masterSet && masterSet->Active()) {
        if (const TField *field = masterSet->FindField(name))
            return field->Value();
    }
    return QVariant();
}

std::vector<TDataSet::TFieldDef> TSqlDataSet::fieldDefs(const QSqlRecord &record) const
{
    const QString table = TableName();
    std::vector<TFieldDef> defs;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        TFieldDef def;
        def.name = field.name().toUpper();
        // A schema column gives the kind, a size only for text and the money flag. A column the
        // schema lacks gets its kind from the driver's type and a size of 0.
        if (const ColumnDef *column = schemaColumn(field.tableName(), table, def.name)) {
            def.kind = KindOfColumn(column->kind);
            def.size = column->kind == ColumnKind::Text ? column->width : 0;
            def.money = column->kind == ColumnKind::Money;
        } else {
            def.kind = KindOfMetaType(field.metaType());
        }
        defs.push_back(def);
    }
    return defs;
}

bool TSqlDataSet::FetchRow(Values &values)
{
    if (m_windowed)
        return fetchWindowRow(values);
    // next() returning false means the end only when no error is pending. m_atEnd then lets
    // releaseCursor hand the read connection back for reuse.
    if (!m_query->next()) {
        if (m_query->lastError().isValid())
            throw EDatabaseError::fromSqlError(m_query->lastError(), database().driverName(), Name());
        m_atEnd = true;
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = m_query->value(int(i));
    return true;
}

void TSqlDataSet::CloseCursor()
{
    releaseCursor();
}

void TSqlDataSet::releaseCursor()
{
    // Clears the windowed state and finishes the query before the reader is released, so the reuse
    // decision sees the final m_atEnd.
    m_windowed = false;
    m_window.clear();
    m_lastWindowRow.clear();
    if (m_query) {
        m_query->finish();
        m_query.reset();
    }
    if (m_reader.isNull())
        return;
    // An unfinished PostgreSQL result would be read to its end by the next statement on
    // that connection; closing the connection is cheaper. SQLite just resets the read.
    const bool reusable = m_atEnd || DialectOf(m_reader.database()) == Dialect::SQLite;
    m_reader.Release(reusable);
}

// ---- writing -------------------------------------------------------------------------

void TSqlDataSet::prepareWriting(const std::vector<TFieldDef> &defs)
{
    // Runs at each open. Writing is allowed only when a live dataset was requested, the table name
    // is plain, and at least one dataset field is a column of that table; only those fields are
    // ever written.
    m_live = false;
    m_tableColumns.clear();
    m_keyColumns.clear();
    const QString table = TableName();
    if (!m_requestLive || !isPlainIdentifier(table))
        return;
    const QStringList columns = tableColumns(database(), table);
    for (const TFieldDef &def : defs) {
        if (columns.contains(def.name))
            m_tableColumns.insert(def.name);
    }
    // Key columns come from the semicolon-separated m_keyFields when it is given. Otherwise they
    // come from the schema's identity columns, or from the table's primary index for a table the
    // schema lacks.
    m_keyColumns
        = m_keyFields.isEmpty() ? identityColumns(database(), table) : upperNames(m_keyFields.split(QLatin1Char(';')));
    m_live = !m_tableColumns.isEmpty();
}

void TSqlDataSet::WriteInsert(const Values &values)
{
    // Null fields are left out of the column list so the database applies its defaults. When no
    // non-null field belongs to the table, a DEFAULT VALUES insert runs instead. An insert is not
    // checked for a single affected row.
    m_anchor = {};
    QStringList columns;
    QVariantList bindings;
    for (int i = 0; i < DataFieldCount(); ++i) {
        const QString &name = DataField(i).FieldName();
        if (m_tableColumns.contains(name) && !values[size_t(i)].isNull()) {
            columns << name;
            bindings << ToDatabase(values[size_t(i)]);
        }
    }
    const QString table = TableName();
    if (columns.isEmpty()) {
        execWrite(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), bindings, false);
        return;
    }
    const QStringList markers(columns.size(), QStringLiteral("?"));
    execWrite(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
        bindings, false);
    noteWritten(values);
}

// Writes the changed columns, and only while each still holds the value read (or already
// the one written): a change another workstation made to another column stays, one made
// to the same column refuses the write.
void TSqlDataSet::WriteUpdate(const Values &original, const Values &values)
{
    m_anchor = {};
    const QSqlDatabase db = database();
    QStringList assignments;
    QVariantList bindings;
    QStringList unchanged;
    QVariantList unchangedBindings;
    // Consider a price read as 10 and set to 12. It yields "PRICE = ?" bound to 12 and a check
    // that PRICE holds 10 or 12, so a repeated write, or one matched by another workstation, still
    // passes.
    for (int i = 0; i < DataFieldCount(); ++i) {
        const QString &name = DataField(i).FieldName();
        if (!m_tableColumns.contains(name) || sameValue(original[size_t(i)], values[size_t(i)]))
            continue;
        assignments << name + QStringLiteral(" = ?");
        bindings << ToDatabase(values[size_t(i)]);
        const TFieldKind kind = DataField(i).Kind();
        unchanged << QStringLiteral("(%1 OR %2)")
                         .arg(HoldsValueCondition(db, name, kind, QStringLiteral("?")),
                             HoldsValueCondition(db, name, kind, QStringLiteral("?")));
        unchangedBindings << ToDatabase(original[size_t(i)]) << ToDatabase(values[size_t(i)]);
    }
    // When no table column changed, no statement runs and so no conflict can arise.
    if (assignments.isEmpty())
        return;
    // The bindings must follow the statement's marker order. The SET values come first, then the
    // key values that keyCondition appends, then the original and new pair of each changed column.
    const QString where = keyCondition(original, bindings);
    bindings << unchangedBindings;
    execWrite(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
            .arg(TableName(), assignments.join(QStringLiteral(", ")), where, unchanged.join(QStringLiteral(" AND "))),
        bindings, true);
    noteWritten(values);
}

void TSqlDataSet::WriteUnit(const std::function<void()> &write)
{
    RunUnitOfWork(database(), write);
}

// Deletes the row only while it holds every value read: a row another workstation has
// changed since is not deleted unseen.
void TSqlDataSet::WriteDelete(const Values &original)
{
    m_anchor = {};
    QVariantList bindings;
    // Key columns are skipped in the loop because keyCondition already binds them. Every other
    // table column must still hold its original value, nulls included.
    QStringList conditions {keyCondition(original, bindings)};
    for (int i = 0; i < DataFieldCount(); ++i) {
        const QString &name = DataField(i).FieldName();
        if (!m_tableColumns.contains(name) || m_keyColumns.contains(name))
            continue;
        conditions << HoldsValueCondition(database(), name, DataField(i).Kind(), QStringLiteral("?"));
        bindings << ToDatabase(original[size_t(i)]);
    }
    execWrite(QStringLiteral("DELETE FROM %1 WHERE %2").arg(TableName(), conditions.join(QStringLiteral(" AND "))),
        bindings, true);
}

bool TSqlDataSet::ReadRowAgain(const Values &row, Values &stored)
{
    // Re-reads one row by wrapping the dataset's own statement as a subquery filtered by the key
    // values of row. It returns false when the dataset is not live, has no keys, has a key that is
    // not a field, or gets back anything other than exactly one row, as when the row was deleted.
    if (!m_live || m_keyColumns.isEmpty())
        return false;
    QStringList conditions;
    QVariantMap bindings;
    for (const QString &key : m_keyColumns) {
        const int index = dataFieldIndex(key);
        if (index < 0)
            return false;
        // Named markers PLD_AGAIN0, PLD_AGAIN1 and so on are numbered by how many have been bound
        // so far, so each key gets its own marker.
        const QString marker = QStringLiteral("PLD_AGAIN%1").arg(bindings.size());
        conditions << HoldsValueCondition(database(), key, DataField(index).Kind(), QLatin1Char(':') + marker);
        bindings.insert(marker, row[size_t(index)]);
    }
    const std::vector<Values> rows = readRows(
        QStringLiteral("SELECT * FROM (%1) PLD_AGAIN WHERE %2").arg(m_sql, conditions.join(QStringLiteral(" AND "))),
        bindings, DataFieldCount());
    if (rows.size() != 1)
        return false;
    stored = rows.front();
    return true;
}

int TSqlDataSet::dataFieldIndex(const QString &name) const
{
    // A linear search by exact name that returns -1 when no data field has it.
    for (int i = 0; i < DataFieldCount(); ++i) {
        if (DataField(i).FieldName() == name)
            return i;
    }
    return -1;
}

// The row as it was read, by its key columns. SQLite keeps dates as text, so they are
// compared as dates there, whatever way of writing them the row was stored with.
QString TSqlDataSet::keyCondition(const Values &original, QVariantList &bindings) const
{
    // A dataset without keys cannot locate a row, so every update and delete fails here.
    if (m_keyColumns.isEmpty())
        Fail(QStringLiteral("Table %1 has no key columns to find the row by.").arg(TableName()));
    const bool sqlite = DialectOf(database()) == Dialect::SQLite;
    QStringList conditions;
    for (const QString &key : m_keyColumns) {
        int index = 0;
        while (index < DataFieldCount() && DataField(index).FieldName() != key)
            ++index;
        if (index == DataFieldCount())
            Fail(QStringLiteral("Key field '%1' is not a column of the dataset.").arg(key));
        const QVariant &value = original[size_t(index)];
        const TFieldKind kind = DataField(index).Kind();
        // A null key is matched with IS NULL and binds nothing, which keeps the number of bindings
        // equal to the number of markers.
        if (value.isNull()) {
            conditions << key + QStringLiteral(" IS NULL");
            continue;
        }
        if (sqlite && (kind == TFieldKind::Date || kind == TFieldKind::DateTime))
            conditions << QStringLiteral("julianday(%1) = julianday(?)").arg(key);
        else
            conditions << key + QStringLiteral(" = ?");
        bindings << ToDatabase(value);
    }
    return conditions.join(QStringLiteral(" AND "));
}

void TSqlDataSet::execWrite(const QString &sql, const QVariantList &bindings, bool oneRow) const
{
    // Each write prepares a fresh statement on the main connection and binds the values by
    // position.
    QSqlDatabase db = database();
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    if (ok) {
        for (int i = 0; i < bindings.size(); ++i)
            query.bindValue(i, bindings.at(i));
        ok = query.exec();
    }
    if (!ok)
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), Name());
    // Only a count of exactly zero is treated as a conflict, meaning the row changed or vanished
    // since it was read. The event is logged before EWriteConflict is raised.
    if (oneRow && query.numRowsAffected() == 0) {
        AddLine(QStringLiteral("%1: the row is no longer in table %2 as it was read").arg(Name(), TableName()));
        throw EWriteConflict();
    }
}
