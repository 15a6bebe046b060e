#pragma once

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh program home for one test: temp folder with DATA/, program-wide paths set.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString iniFile() const { return path() + QStringLiteral("Pelidor.INI"); }

private:
    QTemporaryDir m_dir;
};

// A fresh, laid-out database under the program's connection name for the dialect this
// test run is for (PELIDOR_TEST_DIALECT; tests/CMakeLists.txt lists the tests run once
// per dialect). The PostgreSQL run ends the test process with exit code 77 ("skipped")
// when no server was given (PELIDOR_TEST_PG_* variables), and fails when the server given
// cannot be reached.
class TestDatabase
{
public:
    explicit TestDatabase(const TestHome &home, bool createSchema = true);
    ~TestDatabase();

    QSqlDatabase db() const;
    Dialect dialect() const { return m_dialect; }
    bool isPostgres() const { return m_dialect == Dialect::PostgreSQL; }
    // Writes the [Database] settings for this database into the home's Pelidor.INI.
    void writeSettings(const TestHome &home) const;
    // Opens another connection to the same database (a second workstation).
    QSqlDatabase openSecondConnection(const QString &connectionName) const;

    static Dialect requestedDialect();
    // Ends the process as "skipped" when PostgreSQL is requested but no server was given,
    // and as failed when the one given cannot be reached or the test is not listed as a
    // database test.
    static void skipUnlessAvailable();

private:
    Dialect m_dialect;
    QString m_sqliteFile;
    QString m_pgDatabase;
};
