#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;

// A connection of its own that a dataset reads through while it fetches rows on demand.
// On SQLite an unfinished read on the program's connection pins that connection to the
// snapshot the read began with: it no longer sees what other connections write, and its
// own next write fails once another connection has written. On PostgreSQL the driver
// drops the rest of an unfinished result as soon as another statement runs on the same
// connection. Read connections are clones of the program's connection, kept for reuse
// once their read is over, and closed with it (see CloseConnectionDataSets).
class TReadConnection
{
public:
    TReadConnection() = default;
    ~TReadConnection() { Release(false); }
    TReadConnection(TReadConnection &&other) noexcept;
    TReadConnection &operator=(TReadConnection &&other) noexcept;
    TReadConnection(const TReadConnection &) = delete;
    TReadConnection &operator=(const TReadConnection &) = delete;

    // Throws EDatabaseError when no connection can be opened.
    static TReadConnection Acquire(const QSqlDatabase &main);
    bool isNull() const { return m_name.isEmpty(); }
    QSqlDatabase database() const;
    // A forward-only statement of this text prepared on this connection. A statement
    // prepared by an earlier read stays with the connection while it is pooled, so a list
    // read again is not parsed again; it goes when the connection closes. *ok is false
    // when the text cannot be prepared (the query then holds the error). The caller
    // finishes the statement and lets it go before releasing the connection.
    std::shared_ptr<QSqlQuery> PreparedStatement(const QString &sql, bool *ok) const;
    // A kept statement that failed is prepared afresh next time.
    void DropStatement(const QString &sql) const;
    // Hands the connection back: kept for another read when reusable (no statement is
    // left running on it), closed otherwise. Every query on it must be gone by now.
    void Release(bool reusable);

private:
    QString m_mainName;
    QString m_name;
    int m_generation = 0;
};

// Closes the idle read connections of a connection; those still reading are closed when
// their dataset lets them go.
void CloseReadConnections(const QString &mainConnectionName);

// True when a read must go through the connection itself: inside a transaction that has
// written (its writes are visible only to itself), or on an in-memory database.
bool MustReadThroughConnection(QSqlDatabase db);
