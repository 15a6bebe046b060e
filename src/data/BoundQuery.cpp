/*
 * Prepares one statement, binds the values in their order and runs it; a failed prepare or run
 * raises EDatabaseError naming the statement.
 */
#include "data/BoundQuery.h"

#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QSqlError>

QSqlQuery RunBound(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    // Forward-only except on PostgreSQL, where the whole result is kept on the query.
    query.setForwardOnly(DialectOf(db) != Dialect::PostgreSQL);
    if (!query.prepare(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    return query;
}
