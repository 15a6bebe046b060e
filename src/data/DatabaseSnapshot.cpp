/*
 * Copies an open SQLite database into a new file with SQLite's online backup, and checks such a
 * copy. CheckSqliteCopy opens the file under a connection name of its own, runs IntegrityCheck and
 * then IsPelidorDatabase, and closes that connection whether or not a step threw. Failures become
 * EDatabaseError carrying the SQLite status as native code, which SnapshotFoundNoRoom reads back
 * to tell a full disk from other faults.
 */
#include "data/DatabaseSnapshot.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SqliteHandle.h"
#include "trace/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// The SQLite status is kept as the native code so SnapshotFoundNoRoom can inspect it; no error
// entry is claimed.
EDatabaseError snapshotFailure(const QString &text, int status = 0)
{
    return EDatabaseError(QStringLiteral("Cannot copy the database: ") + text, status, false);
}

} // namespace

void SnapshotSqliteDatabase(QSqlDatabase db, const QString &file)
{
    sqlite3 *source = SqliteHandle(db);
    if (!source)
        throw snapshotFailure(QStringLiteral("no SQLite connection"));
    sqlite3 *target = nullptr;
    // sqlite3_open can leave a handle even when it fails, so the message is read from it before it
    // is closed.
    if (sqlite3_open(QFile::encodeName(file).constData(), &target) != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw snapshotFailure(text);
    }
    // One step copies every page under a single read transaction: a consistent picture
    // while other connections go on writing (WAL lets them).
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    // When the backup cannot start, its reason is on the target handle.
    int status = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
    if (backup)
        sqlite3_backup_finish(backup);
    // The message is read before the handle closes; it also carries any failure reported by
    // finishing the backup.
    const QString text = QString::fromUtf8(sqlite3_errmsg(target));
    // A step that reached SQLITE_DONE is replaced by the target's error code, which finishing the
    // backup sets, so SQLITE_OK means the copy is complete; any other step status such as
    // SQLITE_BUSY is kept as it was.
    status = status == SQLITE_DONE ? sqlite3_errcode(target) : status;
    sqlite3_close(target);
    if (status != SQLITE_OK && status != SQLITE_DONE)
        throw snapshotFailure(text, status);
}

bool SnapshotFoundNoRoom(const std::exception &e)
{
    // Masking the low byte reduces an extended SQLite code to its primary one before it is
    // compared with SQLITE_FULL.
    const auto *failure = dynamic_cast<const EDatabaseError *>(&e);
    return failure && (failure->nativeCode() & 0xff) == SQLITE_FULL;
}

QString IntegrityCheck(QSqlDatabase db, CopyCheck depth)
{
    QSqlQuery query(db);
    const QString sql
        = depth == CopyCheck::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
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
    // All three tables must be present, each looked up by its catalog name in this dialect and
    // compared without regard to case.
    for (const char *table : {"CUSTOMER", "PROJECT", "AUTO_INCREMENT"}) {
        if (!present.contains(CatalogName(QString::fromLatin1(table), dialect), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString CheckSqliteCopy(const QString &file, CopyCheck depth)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("no database file");
    // The connection is closed after the try block, whether or not opening or checking threw.
    const QString connection = QStringLiteral("pelidor_copy_check");
    QString problem;
    try {
        QSqlDatabase db = OpenNewSqliteDatabase(file, connection);
        const QString findings = IntegrityCheck(db, depth);
        // Only the exact text "ok" passes, and the layout is checked only on a file that passed.
        if (findings != QLatin1String("ok"))
            problem = findings;
        else if (!IsPelidorDatabase(db))
            problem = QStringLiteral("not a database of this program");
    } catch (const std::exception &e) {
        // A file that cannot be opened or checked gives the exception's message as its reason.
        problem = exceptionMessage(e);
    }
    CloseDatabase(connection);
    return problem;
}
