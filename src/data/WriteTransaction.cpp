#include "data/WriteTransaction.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

QMutex openLock;
QHash<QString, int> openByConnection;
// Work waiting for the outermost commit, per connection; only the window thread writes.
QHash<QString, QList<std::function<void()>>> pendingByConnection;

void changeOpenCount(const QString &connectionName, int change)
{
    const QMutexLocker locker(&openLock);
    int &count = openByConnection[connectionName];
    count += change;
    if (count <= 0)
        openByConnection.remove(connectionName);
}

} // namespace

int WriteTransaction::openOn(const QString &connectionName)
{
    const QMutexLocker locker(&openLock);
    return openByConnection.value(connectionName);
}

WriteTransaction::WriteTransaction(QSqlDatabase db, const QString &savepoint)
    : m_db(std::move(db)), m_savepoint(savepoint)
{
    try {
        if (openOn(m_db.connectionName()) > 0)
            beginNested();
        else
            beginOutermost();
    } catch (...) {
        rollback();
        throw;
    }
}

void WriteTransaction::afterCommit(const QString &connectionName, std::function<void()> work)
{
    if (openOn(connectionName) == 0) {
        work();
        return;
    }
    pendingByConnection[connectionName].append(std::move(work));
}

void WriteTransaction::commit()
{
    ExecSql(m_db, m_nested ? QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint : QStringLiteral("COMMIT"));
    markEnded();
    if (m_nested)
        return;
    const QList<std::function<void()>> pending = pendingByConnection.take(m_db.connectionName());
    for (const auto &work : pending)
        work();
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    markEnded();
    auto pending = pendingByConnection.find(m_db.connectionName());
    if (pending != pendingByConnection.end()) {
        pending->resize(std::min<qsizetype>(pending->size(), m_pendingAtStart));
        if (pending->isEmpty())
            pendingByConnection.erase(pending);
    }
    // A failed step may already have ended the transaction; nothing is left to undo then.
    QSqlQuery query(m_db);
    if (m_nested) {
        query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        query.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    } else {
        query.exec(QStringLiteral("ROLLBACK"));
    }
}

void WriteTransaction::beginOutermost()
{
    if (DialectOf(m_db) == Dialect::PostgreSQL) {
        // A connection the server dropped since its last use is found out here, before
        // anything is written: opened again, the work goes on as if nothing happened.
        bool begun = false;
        {
            QSqlQuery query(m_db);
            begun = query.exec(QStringLiteral("BEGIN"));
            if (!begun) {
                const EDatabaseError failure
                    = EDatabaseError::fromSqlError(query.lastError(), m_db.driverName(), QStringLiteral("BEGIN"));
                if (!ConnectionLost(m_db))
                    throw failure;
            }
        }
        if (!begun && !Reconnect(m_db))
            throw EDatabaseError(ServerUnreachableText, 0, false);
        if (!begun)
            ExecSql(m_db, QStringLiteral("BEGIN"));
        markOpen(false);
        return;
    }
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        markOpen(false);
        return;
    }
    // Waiting longer than the connection's busy timeout for the lock is a failure; only a
    // transaction begun outside this class (the schema's) sends us into a savepoint.
    if (!query.lastError().databaseText().contains(QLatin1String("within a transaction")))
        throw EDatabaseError::fromSqlError(query.lastError(), m_db.driverName(), QStringLiteral("BEGIN IMMEDIATE"));
    beginNested();
}

void WriteTransaction::beginNested()
{
    ExecSql(m_db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    markOpen(true);
}

void WriteTransaction::markOpen(bool nested)
{
    m_pendingAtStart = int(pendingByConnection.value(m_db.connectionName()).size());
    m_open = true;
    m_nested = nested;
    changeOpenCount(m_db.connectionName(), 1);
}

void WriteTransaction::markEnded()
{
    if (!std::exchange(m_open, false))
        return;
    changeOpenCount(m_db.connectionName(), -1);
}
