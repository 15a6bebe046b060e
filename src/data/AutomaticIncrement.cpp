#include "data/AutomaticIncrement.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/Schema.h"
#include "data/WriteTransaction.h"
#include "trace/DebugModule.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

const QString Savepoint = QStringLiteral("PLD_AUTO_INCREMENT");

// Holds the counter table for one counter step, so two connections never read the same
// number: a write transaction (BEGIN IMMEDIATE on SQLite) that on PostgreSQL also locks
// the table, which covers a counter row that does not exist yet (two first inserts, or
// the same name in two letter cases). Rolls back unless committed.
class CounterTransaction
{
public:
    explicit CounterTransaction(QSqlDatabase db) : m_transaction(db, Savepoint)
    {
        if (DialectOf(db) != Dialect::PostgreSQL)
            return;
        // Wait for another workstation's step no longer than a SQLite connection waits
        // for its write lock, unless the connection sets its own limit.
        if (!m_transaction.nested())
            ExecSql(db,
                QStringLiteral("SELECT set_config('lock_timeout', '10s', true) "
                               "WHERE current_setting('lock_timeout') = '0'"));
        ExecSql(db, QStringLiteral("LOCK TABLE AUTO_INCREMENT IN SHARE ROW EXCLUSIVE MODE"));
    }

    void commit() { m_transaction.commit(); }

private:
    WriteTransaction m_transaction;
};

struct CounterRow
{
    QString key; // as stored, in its own letter case
    int value = 0;
};

// The statements of one counter step on one query object. Declared before the
// transaction, it outlives the rollback: PostgreSQL refuses to free a prepared statement
// inside a failed transaction.
class CounterStatements
{
public:
    explicit CounterStatements(const QSqlDatabase &db) : m_db(db), m_query(db) { }

    // The counter named keyName in any letter case; of two such rows the one further on,
    // so no number it has handed out comes back.
    std::optional<CounterRow> find(const QString &keyName)
    {
        run(QStringLiteral("SELECT AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE FROM AUTO_INCREMENT "
                           "WHERE UPPER(AUTOINCREMENT_KEY) = UPPER(?) ORDER BY AUTOINCREMENT_VALUE DESC"),
            {keyName});
        if (!m_query.next())
            return std::nullopt;
        return CounterRow {m_query.value(0).toString(), m_query.value(1).toInt()};
    }

    void store(const CounterRow &row, int next)
    {
        run(QStringLiteral("UPDATE AUTO_INCREMENT SET AUTOINCREMENT_VALUE = ? WHERE AUTOINCREMENT_KEY = ?"),
            {next, row.key});
        if (m_query.numRowsAffected() != 1)
            throw EPelidor(QStringLiteral("The key counter %1 could not be moved on.").arg(row.key));
    }

    void insert(const QString &keyName, int next)
    {
        run(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES (?, ?)"),
            {keyName, next});
    }

private:
    void run(const QString &sql, const QVariantList &values)
    {
        if (!m_query.prepare(sql))
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), sql);
        for (const QVariant &value : values)
            m_query.addBindValue(value);
        if (!m_query.exec())
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), sql);
    }

    QSqlDatabase m_db;
    QSqlQuery m_query;
};

QString failureReason(const std::exception &e)
{
    if (auto *database = dynamic_cast<const EDatabaseError *>(&e))
        return database->serverText().isEmpty() ? database->message() : database->serverText();
    return exceptionMessage(e);
}

} // namespace

int AutoIncrement(int prime, const QString &databaseName, const QString &keyName)
{
    return AutoIncrement(prime, QSqlDatabase::database(databaseName, false), keyName);
}

int AutoIncrement(int prime, QSqlDatabase db, const QString &keyName)
{
    PLD_TRACE("AutomaticIncrement.AutoIncrement");
    AddLine(QStringLiteral("PrimeInt = ") + QString::number(prime));
    AddLine(QStringLiteral("DatabaseNameStr = ") + db.connectionName());
    AddLine(QStringLiteral("KeyStr = ") + keyName);
    int result = prime;
    try {
        if (!db.isOpen())
            throw EPelidor(QStringLiteral("The database is not open."));
        CounterStatements counter(db);
        CounterTransaction transaction(db);
        if (const std::optional<CounterRow> row = counter.find(keyName)) {
            result = row->value;
            counter.store(*row, row->value + 1);
        } else {
            counter.insert(keyName, prime + 1);
        }
        transaction.commit();
    } catch (const std::exception &e) {
        // The transaction is rolled back by now, so the box holds no lock while it is up.
        ShowError(QStringLiteral("Auto-increment\n") + failureReason(e));
    }
    return result;
}
