#include "data/DatabaseError.h"

namespace {

int sqliteCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString text = error.databaseText();
    // SQLite's extended codes; the plain constraint code 19 is told apart by its text,
    // and so is a failed COMMIT of a deferred key, which carries no code at all.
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
    // Other SQLSTATEs are five characters of digits and letters; keep what is numeric.
    bool ok = false;
    const int code = state.toInt(&ok);
    return ok ? code : 0;
}

} // namespace

int EDatabaseError::normalisedCode(const QSqlError &error, const QString &driverName)
{
    return driverName == QLatin1String("QPSQL") ? postgresCode(error) : sqliteCode(error);
}

EDatabaseError EDatabaseError::fromSqlError(const QSqlError &error, const QString &driverName,
                                            const QString &context)
{
    const QString server = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString message = context.isEmpty() ? server : context + QStringLiteral(": ") + server;
    const int code = normalisedCode(error, driverName);
    return EDatabaseError(message, code, code != 0, server);
}
