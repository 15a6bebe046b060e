/*
 * Gives each test a throwaway home and a database for the dialect chosen by PELIDOR_TEST_DIALECT.
 * TestHome points the program-wide paths at a temporary folder. TestDatabase first checks that
 * this run may use a database at all. It then opens a new SQLite file in that home's DATA folder
 * or creates a uniquely named PostgreSQL database, lays out the schema and writes matching
 * [Database] settings into the home's INI file. PostgreSQL creation and dropping go through a
 * separate short-lived connection to the server's postgres database.
 */
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DatabaseError.h"
#include "trace/ProgramValues.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QtTest>

#include <cstdlib>
#include <iostream>
#include <utility>

namespace {

QString env(const char *name, const char *fallback = "")
{
    // An empty variable counts as unset, so PELIDOR_TEST_PG_PORT set to nothing still gives port
    // 5432 rather than 0.
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(value);
}

bool postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("PELIDOR_TEST_PG_HOST");
}

DatabaseSettings postgresSettings(const QString &database)
{
    DatabaseSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.host = env("PELIDOR_TEST_PG_HOST");
    s.port = env("PELIDOR_TEST_PG_PORT", "5432").toInt();
    s.user = env("PELIDOR_TEST_PG_USER", "postgres");
    s.password = env("PELIDOR_TEST_PG_PASSWORD");
    s.databaseName = database;
    return s;
}

void runOnServer(const QString &sql)
{
    // The inner block drops the handle before the connection is closed by name, so no copy of it
    // is still alive when the connection goes.
    const QString name = QStringLiteral("pelidor_test_admin");
    {
        QSqlDatabase admin = OpenDatabase(postgresSettings(QStringLiteral("postgres")), name);
        ExecSql(admin, sql);
    }
    CloseDatabase(name);
}

} // namespace

TestHome::TestHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("DATA"));
    // The paths end in a slash because callers append file names directly, as ProgramTempPath +
    // "PLD_Customer.TXT" does in the trace tests.
    ProgramPath = path();
    SetDataFolder(path() + QStringLiteral("DATA/"));
    ProgramTempPath = path() + QStringLiteral("tmp/");
    QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
}

TestHome::~TestHome() = default;

Dialect TestDatabase::requestedDialect()
{
    // Anything but "postgres", including an unset variable, runs on SQLite.
    return env("PELIDOR_TEST_DIALECT", "sqlite") == QLatin1String("postgres") ? Dialect::PostgreSQL : Dialect::SQLite;
}

namespace {

[[noreturn]] void failProcess(const QString &why)
{
    std::cout << "FAIL: " << why.toStdString() << std::endl;
    std::exit(1);
}

// Once per process: a server that was given must answer.
void checkPostgresReachable()
{
    static bool checked = false;
    // std::exchange hands back the old value, so only the first call in a process gets past this
    // line.
    if (std::exchange(checked, true))
        return;
    try {
        runOnServer(QStringLiteral("SELECT 1"));
    } catch (const std::exception &e) {
        failProcess(
            QStringLiteral("the PostgreSQL server given (%1:%2) cannot be reached: %3")
                .arg(env("PELIDOR_TEST_PG_HOST"), env("PELIDOR_TEST_PG_PORT", "5432"), QString::fromUtf8(e.what())));
    }
}

} // namespace

void TestDatabase::skipUnlessAvailable()
{
    // "none" marks a test not listed as a database test, so reaching here means such a test tried
    // to open a database.
    if (env("PELIDOR_TEST_DIALECT") == QLatin1String("none"))
        failProcess(QStringLiteral("this test uses the database but is not listed in pelidor_db_tests "
                                   "(tests/CMakeLists.txt)"));
    if (requestedDialect() != Dialect::PostgreSQL)
        return;
    if (!postgresConfigured()) {
        std::cout << "SKIP: no PostgreSQL server for this run (PELIDOR_TEST_PG_HOST unset)\n";
        // 77 is the exit code the run counts as skipped rather than failed.
        std::exit(77);
    }
    checkPostgresReachable();
}

TestDatabase::TestDatabase(const TestHome &home, bool createSchema) : m_dialect(requestedDialect())
{
    skipUnlessAvailable();
    QSqlDatabase db;
    if (m_dialect == Dialect::SQLite) {
        m_sqliteFile = home.path() + QStringLiteral("DATA/pelidor.gdb");
        CloseDatabase();
        db = OpenNewSqliteDatabase(m_sqliteFile, PLD_Data_Database);
    } else {
        // The process id plus a random 32-bit number keeps parallel test processes on separate
        // databases, for example pld_test_4711_123456789.
        m_pgDatabase = QStringLiteral("pld_test_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate());
        runOnServer(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
        db = OpenDatabase(postgresSettings(m_pgDatabase));
    }
    // With createSchema false the new database stays empty.
    if (createSchema)
        CreateSchema(db);
    writeSettings(home);
}

TestDatabase::~TestDatabase()
{
    // The program's connection is closed before the drop; WITH (FORCE) also ends other sessions,
    // such as those opened by openSecondConnection.
    CloseDatabase();
    if (!m_pgDatabase.isEmpty()) {
        try {
            runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
        } catch (const std::exception &e) {
            // A failed drop only produces a warning, so the destructor never throws.
            qWarning("could not drop test database: %s", e.what());
        }
    }
}

QSqlDatabase TestDatabase::db() const
{
    return PldDatabase();
}

void TestDatabase::writeSettings(const TestHome &home) const
{
    QSettings ini(home.iniFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Database"));
    if (m_dialect == Dialect::SQLite) {
        ini.setValue(QStringLiteral("Driver"), QStringLiteral("QSQLITE"));
        // SQLite needs only the driver, because the program finds the file in its DATA folder.
        return;
    }
    const DatabaseSettings s = postgresSettings(m_pgDatabase);
    ini.setValue(QStringLiteral("Driver"), s.driver);
    ini.setValue(QStringLiteral("Host"), s.host);
    ini.setValue(QStringLiteral("Port"), s.port);
    ini.setValue(QStringLiteral("Name"), s.databaseName);
    ini.setValue(QStringLiteral("User"), s.user);
    ini.setValue(QStringLiteral("Password"), s.password);
}

QSqlDatabase TestDatabase::openSecondConnection(const QString &connectionName) const
{
    // For SQLite the same file is opened again under the new connection name.
    if (m_dialect == Dialect::SQLite)
        return OpenNewSqliteDatabase(m_sqliteFile, connectionName);
    return OpenDatabase(postgresSettings(m_pgDatabase), connectionName);
}
