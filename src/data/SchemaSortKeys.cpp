// The statements that keep the sort keys of the name columns (data/SortKey.h). The
// database computes them itself, so rows written by any program (the sqlite3 tool, a
// load of a copy, another workstation) get the same keys as the program's own: nothing
// the database needs is registered by this program alone.
//
// PostgreSQL: PLD_SORT_KEY(name) folds with translate() and replace(), and one BEFORE
// INSERT OR UPDATE trigger per table sets the keys. SQLite has neither translate() nor
// stored functions, so its triggers fold letter by letter through the fold table
// SORT_FOLD (a recursive select); SQLite's parser does not take a few hundred nested
// replace() calls. Both follow SortFoldTable(), and the tests compare their keys with it.
#include "data/Schema.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/SortKey.h"

#include <QSqlQuery>

namespace {

const QString FoldTable = QStringLiteral("SORT_FOLD");

QList<const TableDef *> tablesWithSortKeys()
{
    QList<const TableDef *> tables;
    for (const TableDef &table : SchemaTables())
        if (!table.sortKeys.isEmpty())
            tables.append(&table);
    return tables;
}

// ---- PostgreSQL ----------------------------------------------------------------------

QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString postgresKeyFunction()
{
    QString folded = QStringLiteral("COALESCE(PASS_NAME, '')");
    QString from, to;
    for (const auto &[letter, plain] : SortFoldTable()) {
        if (plain.size() == 1) {
            from += letter;
            to += plain;
        } else {
            folded = QStringLiteral("replace(%1, %2, %3)").arg(folded, literal(QString(letter)), literal(plain));
        }
    }
    return QStringLiteral("CREATE OR REPLACE FUNCTION PLD_SORT_KEY(PASS_NAME VARCHAR) RETURNS VARCHAR "
                          "LANGUAGE SQL IMMUTABLE AS $$ SELECT translate(%1, %2, %3) $$")
        .arg(folded, literal(from), literal(to));
}

QStringList postgresTrigger(const TableDef &table)
{
    QString assignments;
    for (const SortKeyDef &sortKey : table.sortKeys)
        assignments += QStringLiteral("NEW.%1 := PLD_SORT_KEY(NEW.%2); ").arg(sortKey.key, sortKey.name);
    const QString name = table.name + QStringLiteral("_SORT_KEYS");
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS TRIGGER LANGUAGE plpgsql AS "
                           "$$ BEGIN %2RETURN NEW; END $$")
                .arg(name, assignments),
        QStringLiteral("CREATE OR REPLACE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
            .arg(name, table.name)};
}

// ---- SQLite --------------------------------------------------------------------------

QString sqliteKey(const QString &name)
{
    return QStringLiteral("(WITH RECURSIVE F(I, O) AS (SELECT 1, '' UNION ALL SELECT I + 1, O || "
                          "COALESCE((SELECT FOLD_TEXT FROM %1 WHERE FOLD_CHAR = SUBSTR(NEW.%2, I, 1)), "
                          "SUBSTR(NEW.%2, I, 1)) FROM F WHERE I <= LENGTH(NEW.%2)) "
                          "SELECT O FROM F ORDER BY I DESC LIMIT 1)")
        .arg(FoldTable, name);
}

QStringList sqliteTriggers(const TableDef &table)
{
    QStringList assignments, names;
    for (const SortKeyDef &sortKey : table.sortKeys) {
        assignments << sortKey.key + QStringLiteral(" = ") + sqliteKey(sortKey.name);
        names << sortKey.name;
    }
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                               .arg(table.name, assignments.join(QStringLiteral(", ")));
    const QString onInsert = table.name + QStringLiteral("_SORT_INSERT");
    const QString onUpdate = table.name + QStringLiteral("_SORT_UPDATE");
    return {QStringLiteral("DROP TRIGGER IF EXISTS ") + onInsert,
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END").arg(onInsert, table.name, update),
        QStringLiteral("DROP TRIGGER IF EXISTS ") + onUpdate,
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 END")
            .arg(onUpdate, names.join(QStringLiteral(", ")), table.name, update)};
}

void fillFoldTable(QSqlDatabase db)
{
    ExecSql(db, QStringLiteral("DELETE FROM ") + FoldTable);
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (FOLD_CHAR, FOLD_TEXT) VALUES (?, ?)").arg(FoldTable)))
        throw EDatabaseError::fromSqlError(insert.lastError(), db.driverName(), insert.lastQuery());
    for (const auto &[letter, plain] : SortFoldTable()) {
        insert.bindValue(0, QString(letter));
        insert.bindValue(1, plain);
        if (!insert.exec())
            throw EDatabaseError::fromSqlError(insert.lastError(), db.driverName(), insert.lastQuery());
    }
}

} // namespace

QStringList SortKeyStatements(Dialect dialect)
{
    QStringList statements;
    if (dialect == Dialect::PostgreSQL) {
        statements << postgresKeyFunction();
        for (const TableDef *table : tablesWithSortKeys())
            statements << postgresTrigger(*table);
        return statements;
    }
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (FOLD_CHAR VARCHAR(1) NOT NULL PRIMARY KEY, "
                                 "FOLD_TEXT VARCHAR(2) NOT NULL)")
                      .arg(FoldTable);
    for (const TableDef *table : tablesWithSortKeys())
        statements << sqliteTriggers(*table);
    return statements;
}

void LayOutSortKeys(QSqlDatabase db)
{
    const Dialect dialect = DialectOf(db);
    for (const QString &statement : SortKeyStatements(dialect))
        ExecSql(db, statement);
    if (dialect == Dialect::SQLite)
        fillFoldTable(db);
}

void RefreshSortKeys(QSqlDatabase db)
{
    // Writing a name fires its table's trigger, which sets the keys from it.
    for (const TableDef *table : tablesWithSortKeys()) {
        QStringList assignments;
        for (const SortKeyDef &sortKey : table->sortKeys)
            assignments << sortKey.name + QStringLiteral(" = ") + sortKey.name;
        ExecSql(db, QStringLiteral("UPDATE %1 SET %2").arg(table->name, assignments.join(QStringLiteral(", "))));
    }
}
