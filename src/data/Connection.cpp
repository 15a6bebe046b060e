#include "data/Connection.h"

#include "data/DatabaseError.h"
#include "data/FileFaults.h"
#include "data/SqlDataSet.h"
#include "data/WriteTransaction.h"
#include "trace/DebugModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>

#include <libpq-fe.h>

QString DatabaseSettings::serverName() const
{
    return isPostgres() ? QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(databaseName) : sqliteFile;
}

QStringList DatabaseSettings::tracedParams() const
{
    return {
        QStringLiteral("SERVER NAME=") + serverName(),
        QStringLiteral("USER NAME=") + user,
        QStringLiteral("PASSWORD="),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER="),
        QStringLiteral("SQLQRYMODE="),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
    };
}

DatabaseSettings DatabaseSettings::fromIni(const QString &iniFile, const QString &dataPath)
{
    DatabaseSettings s;
    s.sqliteFile = dataPath + QStringLiteral("pelidor.gdb");
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    s.driver = ini.value(QStringLiteral("Driver"), s.driver).toString();
    s.host = ini.value(QStringLiteral("Host"), s.host).toString();
    s.port = ini.value(QStringLiteral("Port"), s.port).toInt();
    s.databaseName = ini.value(QStringLiteral("Name"), s.databaseName).toString();
    s.user = ini.value(QStringLiteral("User"), s.user).toString();
    s.password = ini.value(QStringLiteral("Password"), s.password).toString();
    return s;
}

namespace {

// When a connection last failed to open again: while the server stays away, the many
// uses of one action do not each wait for it.
QHash<QString, QElapsedTimer> &failedReconnects()
{
    static QHash<QString, QElapsedTimer> failed;
    return failed;
}
constexpr qint64 ReconnectPause = 3000; // ms

PGconn *postgresHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver() || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

} // namespace

void ExecSql(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
}

namespace {

void prepareSqlite(QSqlDatabase db)
{
    // foreign_keys is ignored inside a transaction, so set it first and read it back.
    ExecSql(db, QStringLiteral("PRAGMA foreign_keys=ON"));
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA foreign_keys")) || !check.next() || check.value(0).toInt() != 1)
        throw EDatabaseError(QStringLiteral("The database refused to enforce its references."), 0, false);
    ExecSql(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    ExecSql(db, QStringLiteral("PRAGMA synchronous=FULL"));
}

QSqlDatabase openSqlite(const QString &file, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    // Another workstation process may hold the write lock for a moment.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError(), db.driverName(), file);
    try {
        prepareSqlite(db);
    } catch (const EDatabaseError &e) {
        // Say which file: a full disk or a read-only folder shows first here.
        throw EDatabaseError(
            file + QStringLiteral(": ") + e.message(), e.nativeCode(), e.hasErrorEntry(), e.serverText());
    }
    return db;
}

// A shop whose data folder cannot be written (read-only medium, folder without write
// permission) is opened to read: SQLite could not make its write-ahead files there, and
// nothing can change the file while the folder stays so.
QSqlDatabase openSqliteToRead(const QString &file, const QString &connectionName, const QString &fault)
{
    QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(QUrl::fromLocalFile(file).toString() + QStringLiteral("?immutable=1"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError(), db.driverName(), file);
    AddLine(QStringLiteral("The database %1 is opened to read only: %2.").arg(file, fault));
    return db;
}

QSqlDatabase openSqliteOrRead(const QString &file, const QString &connectionName)
{
    try {
        return openSqlite(file, connectionName);
    } catch (const EDatabaseError &) {
        const QString fault = FileWriteFault(file);
        if (fault.isEmpty())
            throw;
        {
            QSqlDatabase failed = QSqlDatabase::database(connectionName, false);
            failed.close();
        }
        return openSqliteToRead(file, connectionName, fault);
    }
}

} // namespace

namespace {

// A file named relative to nothing would be made in the folder the program started from.
void refuseRelativeFile(const QString &file)
{
    if (QDir::isRelativePath(file))
        throw EDatabaseError(QStringLiteral("The database file \"%1\" is not an absolute path: the data folder is "
                                            "not set.")
                                 .arg(file),
            0, false);
}

// SQLite would take an empty file for a new database and write its tables into it; an
// empty file in the data folder is a lost shop, and is left as it is for whoever mends it.
void refuseEmptyFile(const QString &file)
{
    if (QFileInfo(file).size() == 0)
        throw EDatabaseError(QStringLiteral("The database file %1 is empty (0 bytes): it holds no shop. It is left "
                                            "as it is; restore a backup.")
                                 .arg(file),
            0, false);
}

} // namespace

QSqlDatabase OpenNewSqliteDatabase(const QString &file, const QString &connectionName)
{
    refuseRelativeFile(file);
    return openSqlite(file, connectionName);
}

QSqlDatabase OpenDatabase(const DatabaseSettings &settings, const QString &connectionName)
{
    CloseDatabase(connectionName);
    if (!settings.isPostgres()) {
        refuseRelativeFile(settings.sqliteFile);
        if (!QFileInfo::exists(settings.sqliteFile))
            throw EDatabaseError(QStringLiteral("Database file not found: ") + settings.sqliteFile, 0, false);
        refuseEmptyFile(settings.sqliteFile);
        return openSqliteOrRead(settings.sqliteFile, connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.databaseName);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open())
        throw EDatabaseError::fromSqlError(db.lastError(), db.driverName(), settings.host);
    return db;
}

void CloseDatabase(const QString &connectionName)
{
    CloseConnectionDataSets(connectionName);
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase PldDatabase()
{
    return LiveDatabase(PLD_Data_Database);
}

// The program closes a connection only by removing it (CloseDatabase), so one that is
// there but closed was closed by the driver when it lost the server, or failed to open
// again.
bool ConnectionLost(const QSqlDatabase &db)
{
    if (!db.isValid() || db.driverName() != QLatin1String("QPSQL"))
        return false;
    if (!db.isOpen())
        return true;
    PGconn *connection = postgresHandle(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

bool Reconnect(QSqlDatabase db)
{
    const QString name = db.connectionName();
    AddLine(QStringLiteral("%1: the connection to the database server was lost; connecting again").arg(name));
    CloseReadConnections(name);
    db.close();
    if (db.open()) {
        failedReconnects().remove(name);
        AddLine(QStringLiteral("%1: connected again").arg(name));
        return true;
    }
    failedReconnects()[name].start();
    AddLine(QStringLiteral("*** ERROR *** %1: %2").arg(name, db.lastError().text()));
    return false;
}

QSqlDatabase LiveDatabase(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!ConnectionLost(db) || WriteTransaction::openOn(connectionName) > 0)
        return db;
    const auto failed = failedReconnects().constFind(connectionName);
    if (failed == failedReconnects().constEnd() || failed->hasExpired(ReconnectPause))
        Reconnect(db);
    return db;
}

bool PldDatabaseConnected()
{
    return QSqlDatabase::contains(PLD_Data_Database) && PldDatabase().isOpen();
}
