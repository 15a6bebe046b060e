#include "data/DatabaseError.h"

#include "data/Connection.h"
#include "trace/DebugModule.h"

namespace {

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString text = error.databaseText();
    // Qt's QSQLITE reports SQLite's extended codes (1555 primary key, 2067 unique, 787
    // foreign key, 1299 not null; checked in tests/data/tst_database_errors.cpp). A plain
    // constraint code 19 is told apart by its text, and so is a failed COMMIT of a
    // deferred key, for which the driver keeps the text but no code at all.
    if (code == 2067 || code == 1555 || text.contains(QLatin1String("UNIQUE constraint failed")))
        return EDatabaseError::UniqueViolation;
    if (code == 787 || text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return EDatabaseError::ReferenceViolation;
    return ok ? code : 0;
}

int postgresCode(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505"))
        return EDatabaseError::UniqueViolation;
    if (state == QLatin1String("23503"))
        return EDatabaseError::ReferenceViolation;
    // Qt's QPSQL gives the SQLSTATE. Other SQLSTATEs are five characters of digits and
    // letters; keep what is numeric (42601 syntax, 23502 not null). One with letters
    // (42P01 missing table) gives 0: no error entry, the server text tells the rest.
    bool ok = false;
    const int code = state.toInt(&ok);
    return ok ? code : 0;
}

// A write the database could not make for want of room or permission, in the user's
// words; empty for any other failure. SQLite's extended codes keep the primary code in
// their low byte (8 read-only, 13 full); PostgreSQL names them by SQLSTATE.
QString storageFault(const QSqlError &error, const QString &driverName)
{
    if (driverName == QLatin1String("QPSQL")) {
        const QString state = error.nativeErrorCode();
        if (state == QLatin1String("53100"))
            return QStringLiteral("the server's disk is full");
        if (state == QLatin1String("25006"))
            return QStringLiteral("the database is read-only");
        return {};
    }
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && code == 13)
        return QStringLiteral("the disk is full");
    if (ok && code == 8)
        return QStringLiteral("the database or its folder is read-only");
    return {};
}

// A PostgreSQL failure that says the server is gone: a connection SQLSTATE, a server
// shutting down or starting up, or a failure of the client library itself (no SQLSTATE)
// about its connection, or with no words at all. Opening a connection gives no SQLSTATE.
bool serverGone(const QSqlError &error, const QString &driverName)
{
    if (driverName != QLatin1String("QPSQL"))
        return false;
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P0")))
        return true;
    if (!state.isEmpty())
        return false;
    const QString text = error.text();
    // The server answered and refused (no such database, a wrong password): it was
    // reached, and the user needs its words. One starting up or shutting down was not.
    if (text.contains(QLatin1String("FATAL:")) && !text.contains(QLatin1String("the database system is")))
        return false;
    return text.trimmed().isEmpty() || text.contains(QLatin1String("connect"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("server"), Qt::CaseInsensitive);
}

// PostgreSQL's lock_not_available; SQLite's busy and locked (primary codes 5 and 6).
bool lockWaitRanOut(const QSqlError &error, const QString &driverName)
{
    if (driverName == QLatin1String("QPSQL"))
        return error.nativeErrorCode() == QLatin1String("55P03");
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return (ok && (code == 5 || code == 6)) || error.databaseText().contains(QLatin1String("database is locked"));
}

} // namespace

int EDatabaseError::normalisedCode(const QSqlError &error, const QString &driverName)
{
    return driverName == QLatin1String("QPSQL") ? postgresCode(error) : sqliteCode(error);
}

EDatabaseError EDatabaseError::fromSqlError(const QSqlError &error, const QString &driverName, const QString &context)
{
    const QString server = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (serverGone(error, driverName)) {
        AddLine(
            QStringLiteral("*** ERROR *** %1: %2")
                .arg(context, error.text().trimmed().isEmpty() ? QStringLiteral("(no reason given)") : error.text()));
        EDatabaseError gone(ServerUnreachableText, 0, false, server);
        gone.m_serverUnreachable = true;
        return gone;
    }
    QString message = context.isEmpty() ? server : context + QStringLiteral(": ") + server;
    const QString fault = storageFault(error, driverName);
    if (!fault.isEmpty())
        message += QStringLiteral(" (%1)").arg(fault);
    const int code = normalisedCode(error, driverName);
    EDatabaseError failure(message, code, code != 0, server);
    failure.m_lockWaitExpired = lockWaitRanOut(error, driverName);
    return failure;
}
