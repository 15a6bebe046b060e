/*
 * Bounds how long database work waits on locks held by other workstations. WithLockWaitLimit reads
 * the session's current limit, sets the program's wait (10 seconds unless SetLockWaitSeconds
 * changed it), runs the work, and puts the earlier limit back on every exit. A lock-wait expiry
 * becomes an EPelidor that names the operation. HoldEveryTable and OtherSessions act only on
 * PostgreSQL; on other dialects they do nothing or return 0.
 */
#include "data/LockWait.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SchemaOrder.h"
#include "trace/DebugModule.h"

#include <QSqlQuery>

namespace {

int &waitSeconds()
{
    // One value for the whole process, created on first use with 10 seconds.
    static int seconds = 10;
    return seconds;
}

QString currentLimit(QSqlDatabase db, bool postgres)
{
    QSqlQuery query(db);
    // A failed statement or an empty result gives empty text, and an empty earlier limit is never
    // restored.
    if (!query.exec(postgres ? QStringLiteral("SHOW lock_timeout") : QStringLiteral("PRAGMA busy_timeout"))
        || !query.next())
        return {};
    return query.value(0).toString();
}

// The limit is no statement parameter: the value is ours, never the user's.
void setLimit(QSqlDatabase db, bool postgres, const QString &limit)
{
    QSqlQuery query(db);
    // PostgreSQL takes a duration text such as "10s"; SQLite's busy_timeout takes milliseconds, so
    // the text is read as an integer. The result of exec is not checked.
    query.exec(postgres ? QStringLiteral("SET lock_timeout = '%1'").arg(limit)
                        : QStringLiteral("PRAGMA busy_timeout = %1").arg(limit.toInt()));
}

} // namespace

int LockWaitSeconds()
{
    return waitSeconds();
}

void SetLockWaitSeconds(int seconds)
{
    waitSeconds() = seconds;
}

QString LockWaitText(const QString &operation)
{
    return QStringLiteral("%1 waited %2 seconds for tables that another workstation is using, and stopped. "
                          "Close the program on the other workstations, then try again.")
        .arg(operation)
        .arg(LockWaitSeconds());
}

void WithLockWaitLimit(QSqlDatabase db, const QString &operation, const std::function<void()> &work)
{
    const bool postgres = DialectOf(db) == Dialect::PostgreSQL;
    const QString before = currentLimit(db, postgres);
    // With 10 seconds, PostgreSQL gets "10s" and SQLite gets 10000 milliseconds.
    setLimit(db, postgres,
        postgres ? QStringLiteral("%1s").arg(LockWaitSeconds()) : QString::number(1000 * LockWaitSeconds()));
    try {
        work();
    } catch (const EDatabaseError &e) {
        // The earlier limit is restored before the error is rethrown or translated, so the session
        // never keeps the program's limit after a failure.
        if (!before.isEmpty())
            setLimit(db, postgres, before);
        if (!e.lockWaitExpired())
            throw;
        // The driver's own message is logged as an error line, while the user gets the plain text
        // naming the operation and the wait.
        AddLine(QStringLiteral("*** ERROR *** ") + e.message());
        throw EPelidor(LockWaitText(operation));
    } catch (...) {
        if (!before.isEmpty())
            setLimit(db, postgres, before);
        throw;
    }
    if (!before.isEmpty())
        setLimit(db, postgres, before);
}

void HoldEveryTable(QSqlDatabase db)
{
    if (DialectOf(db) != Dialect::PostgreSQL)
        return;
    QStringList tables;
    // All tables go into one statement in creation order; ACCESS EXCLUSIVE blocks even readers
    // until the transaction ends.
    for (const TableDef *table : TablesInCreationOrder())
        tables << table->name;
    ExecSql(db, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))));
}

int OtherSessions(QSqlDatabase db)
{
    if (DialectOf(db) != Dialect::PostgreSQL)
        return 0;
    QSqlQuery query(db);
    // Counts client connections to this database other than this session; background processes are
    // left out.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND pid <> pg_backend_pid() AND backend_type = 'client backend'"))
        || !query.next())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), QStringLiteral("pg_stat_activity"));
    // A failed count raises EDatabaseError instead of reporting zero sessions.
    return query.value(0).toInt();
}

QString OtherSessionsText(int sessions)
{
    return QStringLiteral("The restore did not begin: %1 other connection(s) to the database are open, from other "
                          "workstations. Close the program there, then try again.")
        .arg(sessions);
}
