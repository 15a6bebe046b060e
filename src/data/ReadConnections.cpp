/*
 * Leases clones of a program connection for reads that fetch rows on demand, and pools them per
 * main connection name in a process-wide table. Acquire hands out the most recently released idle
 * clone that is still open and not lost, or else opens a fresh clone. Release puts a clone back
 * only when it is reusable, of the pool's current generation and under the idle cap; otherwise it
 * closes the clone. CloseReadConnections raises the generation, so leases still out are closed on
 * release rather than pooled. Each connection's prepared statements live in a second table keyed
 * by connection name, and they are removed before that connection closes.
 */
#include "data/ReadConnections.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SqliteHandle.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

namespace {

// At most this many released clones stay open per main connection; a release past the cap closes
// its connection instead.
constexpr int MaxIdleConnections = 3;
// Per connection the statement cache holds this many texts, so preparing a 33rd evicts the one
// prepared longest ago.
constexpr int MaxKeptStatements = 32;

// idle holds the names of open clones ready for reuse, taken last-in first-out. generation counts
// CloseReadConnections calls, so a lease taken before one is never pooled again. nextNumber feeds
// clone names and only grows.
struct Pool
{
    QStringList idle;
    int generation = 0;
    int nextNumber = 1;
};

// A function-local static, so the table exists on first use whatever the initialisation order.
QHash<QString, Pool> &pools()
{
    static QHash<QString, Pool> all;
    return all;
}

// The statements prepared on each read connection, by text; the oldest goes first.
struct KeptStatements
{
    QHash<QString, std::shared_ptr<QSqlQuery>> bySql;
    QStringList order;
};

// Never destroyed: a statement must not outlive its driver, and at exit the drivers go
// first (closing a connection finalizes its statements).
QHash<QString, KeptStatements> &keptStatements()
{
    static auto *all = new QHash<QString, KeptStatements>;
    return *all;
}

// The QSqlDatabase copy is scoped so that no handle to the connection remains when removeDatabase
// runs.
void closeConnection(const QString &name)
{
    keptStatements().remove(name); // before the connection they were prepared on
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Names are the main name plus "#read" and a number, such as "main#read1" then "main#read2"; a
// number whose name is already registered is skipped.
QString newConnectionName(const QString &mainName, Pool &pool)
{
    QString name;
    do
        name = mainName + QStringLiteral("#read") + QString::number(pool.nextNumber++);
    while (QSqlDatabase::contains(name));
    return name;
}

// Clones the main connection's settings under a new name and opens it. On failure the handle is
// dropped before removeDatabase, the driver error is thrown as EDatabaseError, and nothing joins
// the pool.
QString openClone(const QSqlDatabase &main, Pool &pool)
{
    const QString name = newConnectionName(main.connectionName(), pool);
    QSqlError failure;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(main, name);
        if (db.open())
            return name;
        failure = db.lastError();
    }
    QSqlDatabase::removeDatabase(name);
    throw EDatabaseError::fromSqlError(failure, main.driverName(), QStringLiteral("Cannot open a read connection"));
}

} // namespace

// Moving leaves the source with an empty name, so its destructor releases nothing.
TReadConnection::TReadConnection(TReadConnection &&other) noexcept
    : m_mainName(std::move(other.m_mainName)),
      m_name(std::exchange(other.m_name, QString())),
      m_generation(other.m_generation)
{ }

// This lease's own connection is closed, not pooled, before it takes over the other's.
TReadConnection &TReadConnection::operator=(TReadConnection &&other) noexcept
{
    if (this != &other) {
        Release(false);
        m_mainName = std::move(other.m_mainName);
        m_name = std::exchange(other.m_name, QString());
        m_generation = other.m_generation;
    }
    return *this;
}

// The lease is stamped with the pool's generation at the moment of acquisition. Idle clones that
// turn out closed or lost are closed and dropped during the search; when none is usable, openClone
// may throw.
TReadConnection TReadConnection::Acquire(const QSqlDatabase &main)
{
    Pool &pool = pools()[main.connectionName()];
    TReadConnection lease;
    lease.m_mainName = main.connectionName();
    lease.m_generation = pool.generation;
    while (!pool.idle.isEmpty()) {
        const QString name = pool.idle.takeLast();
        const QSqlDatabase idle = QSqlDatabase::database(name, false);
        if (idle.isOpen() && !ConnectionLost(idle)) {
            lease.m_name = name;
            return lease;
        }
        closeConnection(name);
    }
    lease.m_name = openClone(main, pool);
    return lease;
}

QSqlDatabase TReadConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

// A failed prepare is returned but not cached, so the next call with that text prepares it again.
// Eviction removes the oldest text from both the map and the order list.
std::shared_ptr<QSqlQuery> TReadConnection::PreparedStatement(const QString &sql, bool *ok) const
{
    KeptStatements &kept = keptStatements()[m_name];
    if (const auto found = kept.bySql.constFind(sql); found != kept.bySql.constEnd()) {
        *ok = true;
        return *found;
    }
    auto query = std::make_shared<QSqlQuery>(database());
    query->setForwardOnly(true);
    *ok = query->prepare(sql);
    if (!*ok)
        return query;
    if (kept.order.size() >= MaxKeptStatements)
        kept.bySql.remove(kept.order.takeFirst());
    kept.bySql.insert(sql, query);
    kept.order << sql;
    return query;
}

// Removes the text from both structures so the order list never names a statement the map lacks.
void TReadConnection::DropStatement(const QString &sql) const
{
    KeptStatements &kept = keptStatements()[m_name];
    kept.bySql.remove(sql);
    kept.order.removeAll(sql);
}

// A lease of an older generation, one not reusable, or one past the idle cap is closed. The name
// is cleared afterwards, so a second Release does nothing.
void TReadConnection::Release(bool reusable)
{
    if (m_name.isEmpty())
        return;
    Pool &pool = pools()[m_mainName];
    if (reusable && m_generation == pool.generation && pool.idle.size() < MaxIdleConnections)
        pool.idle << m_name;
    else
        closeConnection(m_name);
    m_name.clear();
}

// A name that was never acquired has no pool, and nothing happens.
void CloseReadConnections(const QString &mainConnectionName)
{
    auto found = pools().find(mainConnectionName);
    if (found == pools().end())
        return;
    ++found->generation;
    for (const QString &name : std::as_const(found->idle))
        closeConnection(name);
    found->idle.clear();
}

// On PostgreSQL txid_current_if_assigned is non-null only once the transaction has been given an
// id, which its first write does; a probe that fails counts as false. On SQLite an unnamed or
// in-memory database must be read through the connection itself, since a clone would open a
// separate database.
bool MustReadThroughConnection(QSqlDatabase db)
{
    if (DialectOf(db) == Dialect::PostgreSQL) {
        QSqlQuery probe(db);
        return probe.exec(QStringLiteral("SELECT txid_current_if_assigned() IS NOT NULL")) && probe.next()
            && probe.value(0).toBool();
    }
    const QString file = db.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:") || file.contains(QLatin1String("mode=memory")))
        return true;
    // Asked on every list opened: the handle answers without a statement.
    if (sqlite3 *handle = SqliteHandle(db))
        return sqlite3_get_autocommit(handle) == 0;
    // SQLite refuses BEGIN inside a transaction; outside one the probe costs two no-ops.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("BEGIN")))
        return true;
    // Ends the transaction the probe itself began, leaving the connection in autocommit as it was
    // found.
    probe.exec(QStringLiteral("COMMIT"));
    return false;
}
