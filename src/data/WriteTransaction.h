#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// A write transaction on a connection that rolls back unless committed. Outside a
// transaction it begins its own, on SQLite with BEGIN IMMEDIATE (a plain BEGIN would read
// first and ask for the write lock only later); inside a caller's transaction it works in
// the named savepoint, so the caller's work is neither committed early nor lost.
//
// Whether a transaction is running is known, not asked: every transaction of the
// program goes through this class, which counts those open per connection. (Asking the
// server with a savepoint that it refuses outside a transaction would write an error
// into its log at every write.)
class WriteTransaction
{
public:
    WriteTransaction(QSqlDatabase db, const QString &savepoint);
    ~WriteTransaction() { rollback(); }

    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit();
    // True when it runs in a savepoint of a caller's transaction.
    bool nested() const { return m_nested; }

    // How many of these are open on the connection of that name.
    static int openOn(const QString &connectionName);

    // Runs work once the outermost transaction open on the connection has committed (at
    // once when none is open); dropped when the part of the work that asked for it is
    // rolled back. What the user is told about a write is told only once it is stored.
    static void afterCommit(const QString &connectionName, std::function<void()> work);

private:
    void rollback();
    void beginOutermost();
    void beginNested();
    void markOpen(bool nested);
    void markEnded();

    QSqlDatabase m_db;
    QString m_savepoint;
    bool m_open = false;
    bool m_nested = false;
    int m_pendingAtStart = 0; // after-commit work asked for before this began
};
