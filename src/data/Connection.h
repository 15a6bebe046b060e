#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where the shop's data lives. Read from the [Database] group of Pelidor.INI; the
// embedded SQLite file is the default, PostgreSQL the choice for several workstations.
struct DatabaseSettings
{
    QString driver = QStringLiteral("QSQLITE");
    QString sqliteFile; // DATA/pelidor.gdb under the home
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString databaseName = QStringLiteral("pelidor");
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("plumtrove");

    bool isPostgres() const { return driver == QLatin1String("QPSQL"); }
    // The database file, or host:port/name of the server.
    QString serverName() const;
    // The connection parameter lines, in order; the password's value is left out.
    QStringList tracedParams() const;

    static DatabaseSettings fromIni(const QString &iniFile, const QString &dataPath);
};

inline const QString PLD_Data_Database = QStringLiteral("PLD_Data_Database");

// Opens the program's one connection under its logical name; throws EDatabaseError.
// A missing SQLite file is a failure, never a new empty database.
QSqlDatabase OpenDatabase(const DatabaseSettings &settings, const QString &connectionName = PLD_Data_Database);
// Opens a connection to a SQLite file, creating the file (first start, tests, tools).
QSqlDatabase OpenNewSqliteDatabase(const QString &file, const QString &connectionName);
void CloseDatabase(const QString &connectionName = PLD_Data_Database);
// The program's connection, opened again first when it was lost (see LiveDatabase).
QSqlDatabase PldDatabase();
bool PldDatabaseConnected();

// What the user is told when the database server went away; the driver's own words go
// to the trace.
inline const QString ServerUnreachableText
    = QStringLiteral("The database server cannot be reached. Check that it is running and that this "
                     "workstation can reach it, then try again.");
// The connection of that name, opened again first when it was lost: the server stopped
// or the network went away, and it is asked again at each use until it is back. Not while
// a transaction is open on it: that work went with the server, and its failure says so.
QSqlDatabase LiveDatabase(const QString &connectionName);
// True when a PostgreSQL connection was lost: a statement on it found the server gone,
// or opening it again failed.
bool ConnectionLost(const QSqlDatabase &db);
// Opens a lost connection again with its own settings and lets its idle read connections
// go; false while the server cannot be reached.
bool Reconnect(QSqlDatabase db);
// Runs one statement; throws EDatabaseError naming the statement on failure.
void ExecSql(QSqlDatabase db, const QString &sql);
