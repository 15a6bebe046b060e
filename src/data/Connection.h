#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where the shop's data lives. Read from the [Database] group of Pelidor.INI; the
// embedded SQLite file is the default, PostgreSQL the choice for several workstations.
struct DatabaseSettings
{
    QString driver = QStringLiteral("QSQLITE");
    QString sqliteFile;                       // DATA/pelidor.gdb under the home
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
QSqlDatabase OpenDatabase(const DatabaseSettings &settings,
                          const QString &connectionName = PLD_Data_Database);
// Opens a connection to a SQLite file, creating the file (first start, tests, tools).
QSqlDatabase OpenNewSqliteDatabase(const QString &file, const QString &connectionName);
void CloseDatabase(const QString &connectionName = PLD_Data_Database);
QSqlDatabase PldDatabase();
bool PldDatabaseConnected();
// Runs one statement; throws EDatabaseError naming the statement on failure.
void ExecSql(QSqlDatabase db, const QString &sql);
