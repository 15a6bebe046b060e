#include "data/WriteTransaction.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

WriteTransaction::WriteTransaction(QSqlDatabase db, const QString &savepoint)
    : m_db(std::move(db)), m_savepoint(savepoint)
{
    try {
        if (DialectOf(m_db) == Dialect::PostgreSQL)
            beginPostgres();
        else
            beginSqlite();
    } catch (...) {
        rollback();
        throw;
    }
}

void WriteTransaction::commit()
{
    ExecSql(m_db, m_nested ? QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint : QStringLiteral("COMMIT"));
    m_open = false;
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // A failed step may already have ended the transaction; nothing is left to undo then.
    QSqlQuery query(m_db);
    if (m_nested) {
        query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        query.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    } else {
        query.exec(QStringLiteral("ROLLBACK"));
    }
}

void WriteTransaction::beginSqlite()
{
    QSqlQuery query(m_db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_open = true;
        return;
    }
    // Waiting longer than the connection's busy timeout for the lock is a failure; only an
    // already running transaction sends us into a savepoint.
    if (!query.lastError().databaseText().contains(QLatin1String("within a transaction")))
        throw EDatabaseError::fromSqlError(query.lastError(), m_db.driverName(), QStringLiteral("BEGIN IMMEDIATE"));
    ExecSql(m_db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    m_open = m_nested = true;
}

void WriteTransaction::beginPostgres()
{
    // A savepoint is refused outside a transaction block, which tells the two apart.
    QSqlQuery probe(m_db);
    m_nested = probe.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    if (!m_nested)
        ExecSql(m_db, QStringLiteral("BEGIN"));
    m_open = true;
}
