#include "data/DatabaseSnapshot.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "trace/Exceptions.h"

#include <QFileInfo>
#include <QSqlQuery>

void SnapshotSqliteDatabase(QSqlDatabase db, const QString &file)
{
    QSqlQuery query(db);
    const QString sql = QStringLiteral("VACUUM INTO ?");
    if (!query.prepare(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    query.addBindValue(file);
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
}

QString IntegrityCheck(QSqlDatabase db)
{
    QSqlQuery query(db);
    const QString sql = QStringLiteral("PRAGMA integrity_check");
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    return findings.join(QLatin1Char('\n'));
}

bool IsPelidorDatabase(QSqlDatabase db)
{
    // The tables every layout of this program has had; an older layout is still ours and
    // is brought up to date by the conversion at the next start.
    const Dialect dialect = DialectOf(db);
    const QStringList present = db.tables(QSql::Tables);
    for (const char *table : {"CUSTOMER", "PROJECT", "AUTO_INCREMENT"}) {
        if (!present.contains(CatalogName(QString::fromLatin1(table), dialect), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString CheckSqliteCopy(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("no database file");
    const QString connection = QStringLiteral("pelidor_copy_check");
    QString problem;
    try {
        QSqlDatabase db = OpenNewSqliteDatabase(file, connection);
        const QString findings = IntegrityCheck(db);
        if (findings != QLatin1String("ok"))
            problem = findings;
        else if (!IsPelidorDatabase(db))
            problem = QStringLiteral("not a database of this program");
    } catch (const std::exception &e) {
        problem = exceptionMessage(e);
    }
    CloseDatabase(connection);
    return problem;
}
