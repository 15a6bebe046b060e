/*
 * Brings an existing database up to the current layout inside one write transaction. Missing
 * tables are created and present tables gain missing columns. The old list-order indexes and the
 * views are dropped, then indexes, functions, views and grants are issued again from the schema
 * statements. Sort keys are laid out and refreshed, money amounts are settled when the stored
 * version is below 4, and the new version is recorded. The version is kept in SYS_USE as keys made
 * of versionPrefix and a number, beside a CONVERTED marker.
 */
#include "data/SchemaUpgrade.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/LockWait.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/SchemaOrder.h"
#include "data/WriteTransaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString versionPrefix = QStringLiteral("SCHEMA VERSION ");

bool hasTable(QSqlDatabase db, const QString &table)
{
    // The name is compared in its catalog form for the connection's dialect, case-insensitively,
    // so a catalog that stores names in another case still matches.
    return db.tables(QSql::Tables).contains(CatalogName(table, DialectOf(db)), Qt::CaseInsensitive);
}

void addMissingColumns(QSqlDatabase db, const TableDef &table)
{
    const Dialect dialect = DialectOf(db);
    // Columns are only ever added, matched by name. A present column keeps its stored kind and
    // width even when the schema now gives another.
    const QSqlRecord present = db.record(CatalogName(table.name, dialect));
    for (const ColumnDef &column : table.columns) {
        if (present.indexOf(column.name) < 0)
            ExecSql(db,
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(table.name, column.name, ColumnSqlType(table, column, dialect)));
    }
}

void layOutTables(QSqlDatabase db)
{
    const Dialect dialect = DialectOf(db);
    for (const TableDef *table : TablesInCreationOrder()) {
        if (hasTable(db, table->name))
            addMissingColumns(db, *table);
        else
            ExecSql(db, CreateTableStatement(*table, dialect));
    }
}

// Indexes, views and functions of the current layout; views are made again, as their columns may
// have changed with the tables under them.
void layOutIndexesAndViews(QSqlDatabase db)
{
    const Dialect dialect = DialectOf(db);
    // Version 1 ordered the lists by the names as stored, in indexes of this name.
    for (const TableDef &table : SchemaTables())
        for (int i = 1; i <= table.listOrders.size(); ++i)
            ExecSql(db, QStringLiteral("DROP INDEX IF EXISTS IX_%1_ORDER%2").arg(table.name).arg(i));
    for (const ViewDef &view : SchemaViews())
        ExecSql(db, QStringLiteral("DROP VIEW IF EXISTS ") + view.name);
    for (const QString &statement : SchemaStatements(dialect)) {
        // The prefix lengths are 13 for "CREATE INDEX " and 16 for "CREATE FUNCTION ", so the rest
        // of each statement is kept after its rewritten opening. Statements of any other form,
        // such as table creation, are skipped here because layOutTables has already handled them.
        if (statement.startsWith(QLatin1String("CREATE INDEX ")))
            ExecSql(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ") + statement.mid(13));
        else if (statement.startsWith(QLatin1String("CREATE FUNCTION ")))
            ExecSql(db, QStringLiteral("CREATE OR REPLACE FUNCTION ") + statement.mid(16));
        else if (statement.startsWith(QLatin1String("CREATE VIEW ")) || statement.startsWith(QLatin1String("GRANT ")))
            ExecSql(db, statement);
    }
}

void markConverted(QSqlDatabase db)
{
    QSqlQuery remove(db);
    // Removes CONVERTED and every version key, so that after the inserts below exactly one version
    // key is left.
    remove.prepare(QStringLiteral("DELETE FROM SYS_USE WHERE SYS_USE_KEY = ? OR SYS_USE_KEY LIKE ?"));
    remove.addBindValue(QStringLiteral("CONVERTED"));
    remove.addBindValue(versionPrefix + QLatin1Char('%'));
    if (!remove.exec())
        throw EDatabaseError::fromSqlError(remove.lastError(), db.driverName(), remove.lastQuery());
    for (const QString &key : {QStringLiteral("CONVERTED"), SchemaVersionKey(CurrentSchemaVersion)}) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES (?)"));
        insert.addBindValue(key);
        if (!insert.exec())
            throw EDatabaseError::fromSqlError(insert.lastError(), db.driverName(), insert.lastQuery());
    }
}

QStringList moneyColumns(const TableDef &table)
{
    QStringList columns;
    for (const ColumnDef &column : table.columns) {
        if (column.kind == ColumnKind::Money)
            columns << column.name;
    }
    return columns;
}

// Rows of one table whose amounts are not whole cents, settled; returns how many.
int settleTable(QSqlDatabase db, const TableDef &table)
{
    const QStringList amounts = moneyColumns(table);
    // Rows are rewritten by their identity. A table with no money columns, or with no identity
    // such as TEMP_CUSTOMER, is skipped.
    if (amounts.isEmpty() || table.identity.isEmpty())
        return 0;
    QStringList keyConditions, assignments;
    for (const QString &key : table.identity)
        keyConditions << key + QStringLiteral(" = ?");
    for (const QString &amount : amounts)
        assignments << amount + QStringLiteral(" = ?");
    const QString update
        = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
              .arg(table.name, assignments.join(QStringLiteral(", ")), keyConditions.join(QStringLiteral(" AND ")));
    // Changes are gathered while the forward-only select runs and are written only after it is
    // closed, so no update runs against an open cursor on the same table.
    QList<QVariantList> changes;
    {
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        if (!rows.exec(
                QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(table.identity.join(QStringLiteral(", ")), amounts.join(QStringLiteral(", ")), table.name)))
            throw EDatabaseError::fromSqlError(rows.lastError(), db.driverName(), rows.lastQuery());
        const int keys = int(table.identity.size());
        while (rows.next()) {
            QVariantList values;
            bool changed = false;
            for (int i = 0; i < amounts.size(); ++i) {
                const QVariant stored = rows.value(keys + i);
                const QVariant settled = stored.isNull() ? stored : QVariant(TruncateToCents(stored.toDouble()));
                // A null amount stays null and never counts as a change. A row is kept only if at
                // least one amount differs after settling.
                changed = changed || (!stored.isNull() && stored.toDouble() != settled.toDouble());
                values << settled;
            }
            if (!changed)
                continue;
            // Keys go after the amounts to match the placeholder order of the update, SET first
            // and WHERE last. For INVOICE the bound values are the six settled amounts, then
            // VENDOR_KEY and INVOICE_KEY.
            for (int i = 0; i < keys; ++i)
                values << rows.value(i);
            changes << values;
        }
    }
    for (const QVariantList &values : changes) {
        QSqlQuery write(db);
        write.prepare(update);
        for (const QVariant &value : values)
            write.addBindValue(value);
        if (!write.exec())
            throw EDatabaseError::fromSqlError(write.lastError(), db.driverName(), update);
    }
    // Counts rows, not single amounts.
    return int(changes.size());
}

} // namespace

int SettleStoredAmounts(QSqlDatabase db)
{
    int settled = 0;
    for (const TableDef &table : SchemaTables())
        settled += settleTable(db, table);
    return settled;
}

QString SchemaVersionKey(int version)
{
    return versionPrefix + QString::number(version);
}

int DatabaseSchemaVersion(QSqlDatabase db)
{
    // A database without SYS_USE counts as version 0.
    if (!hasTable(db, QStringLiteral("SYS_USE")))
        return 0;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE WHERE SYS_USE_KEY LIKE ?"));
    query.addBindValue(versionPrefix + QLatin1Char('%'));
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), query.lastQuery());
    int version = 0;
    while (query.next())
        version = qMax(version, query.value(0).toString().mid(versionPrefix.size()).toInt());
    return version;
}

int UpgradeSchema(QSqlDatabase db)
{
    // Read before the transaction, because markConverted replaces the version keys and this value
    // decides whether amounts are settled.
    const int before = DatabaseSchemaVersion(db);
    int settled = 0;
    // Every step runs in one transaction under the upgrade's lock-wait limit. An exception from
    // any step skips the commit.
    WithLockWaitLimit(db, UpgradeOperation, [&] {
        WriteTransaction transaction(db, QStringLiteral("upgrade_schema"));
        layOutTables(db);
        layOutIndexesAndViews(db);
        LayOutSortKeys(db);
        RefreshSortKeys(db);
        settled = before < 4 ? SettleStoredAmounts(db) : 0;
        markConverted(db);
        transaction.commit();
    });
    return settled;
}
