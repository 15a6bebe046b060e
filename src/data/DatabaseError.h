#pragma once

#include "trace/Exceptions.h"

#include <QSqlError>
#include <QString>

// A failure reported by the database, with the server's text and a code normalised
// across dialects: -803 unique key, -530 reference, otherwise the server's own number.
class EDatabaseError : public EPelidor
{
public:
    static constexpr int UniqueViolation = -803;
    static constexpr int ReferenceViolation = -530;

    EDatabaseError(const QString &message, int nativeCode, bool hasErrorEntry, QString serverText = {})
        : EPelidor(message),
          m_nativeCode(nativeCode),
          m_hasErrorEntry(hasErrorEntry),
          m_serverText(std::move(serverText))
    { }

    // Builds the exception from a driver error of the named Qt driver ("QSQLITE",
    // "QPSQL"); context says what was being done.
    static EDatabaseError fromSqlError(const QSqlError &error, const QString &driverName, const QString &context = {});
    // The normalised code of a driver error (0 when the driver gave none).
    static int normalisedCode(const QSqlError &error, const QString &driverName);

    // True when the failure was the server going away (stopped, restarting, network
    // gone): the user is told so, the driver's text goes to the trace.
    bool serverUnreachable() const { return m_serverUnreachable; }
    // True when a lock wait ran out (lock_timeout, busy_timeout): another workstation
    // held what the statement needed.
    bool lockWaitExpired() const { return m_lockWaitExpired; }
    int nativeCode() const { return m_nativeCode; }
    bool hasErrorEntry() const { return m_hasErrorEntry; }
    const QString &serverText() const { return m_serverText; }

private:
    int m_nativeCode;
    bool m_hasErrorEntry;
    QString m_serverText;
    bool m_serverUnreachable = false;
    bool m_lockWaitExpired = false;
};

// A write refused because another workstation changed or deleted the row (or one of the
// detail rows written with it) since it was read.
class EWriteConflict : public EPelidor
{
public:
    EWriteConflict()
        : EPelidor(QStringLiteral(
            "The record was changed by another user. It has been read again; make your change once more."))
    { }
};
