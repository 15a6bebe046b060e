// The key counter on a real database of each dialect: numbering, letter case, failures
// that leave the counter as it was, a caller's transaction, and two processes drawing
// keys at the same time.
//
// The executable doubles as the worker of the two-process test: started with
// "--counter-worker HOME COUNT" it opens the database of that program home, waits for
// the file GO in the home, draws COUNT keys of the counter "CUSTOMER" and prints them.
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/AutomaticIncrement.h"
#include "data/Connection.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <optional>

#include <cstdio>
#include <memory>

namespace {

// main checks for this switch before starting any test, and runWorker finds HOME and COUNT by
// their position after it.
const QString WorkerSwitch = QStringLiteral("--counter-worker");

QSqlDatabase db()
{
    // Every helper below runs its SQL on this connection, so its reads and writes are the ones the
    // counter code works with.
    return PldDatabase();
}

int nextKey(const QString &keyName, int prime = 1)
{
    // The prime defaults to 1. When no counter row exists yet, the tests expect the prime itself
    // as the first key and prime + 1 as the stored value.
    return AutoIncrement(prime, PLD_Data_Database, keyName);
}

// The value of the counter row stored under exactly this name; -1 when there is none,
// -2 (with the server's text) when it cannot be read.
int storedCounter(const QString &storedName)
{
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT AUTOINCREMENT_VALUE FROM AUTO_INCREMENT WHERE AUTOINCREMENT_KEY = ?"));
    query.addBindValue(storedName);
    if (!query.exec()) {
        qWarning("%s", qPrintable(query.lastError().text()));
        return -2;
    }
    // No row gives -1. Otherwise the stored value is the next key to be handed out, not the last
    // one given.
    return query.next() ? query.value(0).toInt() : -1;
}

int counterRows()
{
    QSqlQuery query(db());
    // A failed query or an empty result both give -1, which no real count can equal.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM AUTO_INCREMENT")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void setCounter(const QString &storedName, int value)
{
    QSqlQuery query(db());
    // This inserts a new row, so it is meant for a table that has no row under this name yet. On
    // error, QFAIL returns from this helper only, and the calling test goes on.
    query.prepare(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES (?, ?)"));
    query.addBindValue(storedName);
    query.addBindValue(value);
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

void insertCustomer(int key)
{
    QSqlQuery query(db());
    // The names are fixed and only the key varies, so each call needs a key not yet used in
    // CUSTOMER.
    query.prepare(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                 "CUSTOMER_KEY) VALUES ('Doe', 'Jane', ?)"));
    query.addBindValue(key);
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

// The counter's writes refused by the database from now on.
void refuseCounterUpdates(bool postgres)
{
    // PostgreSQL needs a trigger function, while SQLite raises the error in the trigger body.
    // Either way only UPDATE is refused, so the counter can still be read and new rows can still
    // be inserted.
    if (postgres) {
        test_sql::Exec(QStringLiteral("CREATE FUNCTION REFUSE_COUNTER() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'counter refused'; END $$"));
        test_sql::Exec(QStringLiteral("CREATE TRIGGER REFUSE_COUNTER BEFORE UPDATE ON AUTO_INCREMENT "
                                      "FOR EACH ROW EXECUTE FUNCTION REFUSE_COUNTER()"));
    } else {
        test_sql::Exec(QStringLiteral("CREATE TRIGGER REFUSE_COUNTER BEFORE UPDATE ON AUTO_INCREMENT "
                                      "BEGIN SELECT RAISE(ABORT, 'counter refused'); END"));
    }
}

void allowCounterUpdates()
{
    // PostgreSQL's DROP TRIGGER must name the table and SQLite's must not, so the suffix depends
    // on the driver.
    test_sql::Exec(QStringLiteral("DROP TRIGGER REFUSE_COUNTER")
        + (db().driverName() == QLatin1String("QPSQL") ? QStringLiteral(" ON AUTO_INCREMENT") : QString()));
}

// Makes the program's connection give up on a held lock after a moment instead of the
// usual ten seconds.
void waitBrieflyForLocks(bool postgres)
{
    // This is set on the program's connection, which is the one AutoIncrement waits on.
    test_sql::Exec(
        postgres ? QStringLiteral("SET lock_timeout = '200ms'") : QStringLiteral("PRAGMA busy_timeout = 200"));
}

int runWorker(const QStringList &arguments)
{
    // With arguments [exe, --counter-worker, home, 500], at is 1 and at + 2 is 3, which is less
    // than the size 4. If HOME or COUNT is missing, the worker exits with code 2.
    const int at = arguments.indexOf(WorkerSwitch);
    if (at + 2 >= arguments.size())
        return 2;
    const QString home = arguments.at(at + 1);
    // A COUNT that is not a number reads as 0, and the worker then draws no keys.
    const int count = arguments.at(at + 2).toInt();
    try {
        // The home path is used as a prefix, so it must end in a separator. A failure to open goes
        // to stderr with exit code 3, and the parent test shows it as its failure message.
        OpenDatabase(DatabaseSettings::fromIni(home + QStringLiteral("Pelidor.INI"), home + QStringLiteral("DATA/")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    // Polling for GO holds each worker back after it has connected, so both start drawing at about
    // the same moment.
    while (!QFile::exists(home + QStringLiteral("GO")))
        QThread::msleep(5);
    for (int i = 0; i < count; ++i) {
        // One key per line, which is the form the parent splits and parses.
        std::printf("%d\n", AutoIncrement(1, PLD_Data_Database, QStringLiteral("CUSTOMER")));
        // A pause as between two posts; without it one SQLite process can take the lock
        // again and again while the other's busy handler sleeps, and they never meet.
        QThread::msleep(1);
    }
    // The piped output is flushed before the database is closed and the process exits.
    std::fflush(stdout);
    CloseDatabase();
    return 0;
}

} // namespace

// Each test runs against a new home and database made in init and thrown away in cleanup.
// ScriptedDialogs records every dialog the code under test shows.
class TestAutoIncrement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstKeyIsThePrimeAndTheCounterMovesOn_data();
    void firstKeyIsThePrimeAndTheCounterMovesOn();
    void counterRowInAnotherLetterCaseIsUsed_data();
    void counterRowInAnotherLetterCaseIsUsed();
    void numbersAreNeverReusedAfterDeletes();
    void eachKeyNameCountsOnItsOwn();
    void failureShowsTheBoxAndLeavesTheCounter_data();
    void failureShowsTheBoxAndLeavesTheCounter();
    void insideACallersTransactionTheCallerDecides_data();
    void insideACallersTransactionTheCallerDecides();
    void traceNamesTheStepAndItsArguments();
    void twoProcessesNeverGetTheSameKey();

private:
    std::unique_ptr<TestHome> m_home;
    // This is built from *m_home, so it must be destroyed before the home.
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestAutoIncrement::init()
{
    // The home comes first because the database is constructed inside it.
    m_home = std::make_unique<TestHome>();
    m_database = std::make_unique<TestDatabase>(*m_home);
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestAutoIncrement::cleanup()
{
    // Objects are released in the reverse order of init, so the database goes before the home that
    // holds its files.
    m_dialogs.reset();
    m_database.reset();
    m_home.reset();
}

void TestAutoIncrement::firstKeyIsThePrimeAndTheCounterMovesOn_data()
{
    QTest::addColumn<int>("prime");
    QTest::newRow("prime 1") << 1;
    QTest::newRow("prime 100") << 100;
}

void TestAutoIncrement::firstKeyIsThePrimeAndTheCounterMovesOn()
{
    QFETCH(int, prime);
    // With prime 100 the first key is 100 and the stored value 101. The next calls give 101 and
    // 102, leaving 103 stored.
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER"), prime), prime);
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), prime + 1);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER"), prime), prime + 1);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER"), prime), prime + 2);
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), prime + 3);
    // Three draws under one name still leave a single counter row.
    QCOMPARE(counterRows(), 1);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestAutoIncrement::counterRowInAnotherLetterCaseIsUsed_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("askedName");
    QTest::newRow("stored lower, asked upper") << "customer"
                                               << "CUSTOMER";
    QTest::newRow("stored upper, asked mixed") << "CUSTOMER"
                                               << "Customer";
}

void TestAutoIncrement::counterRowInAnotherLetterCaseIsUsed()
{
    QFETCH(QString, storedName);
    QFETCH(QString, askedName);
    // The stored 41 wins over the default prime of 1. Two draws under the other letter case return
    // 41 and 42 and leave 43 under the original spelling, with no second row.
    setCounter(storedName, 41);
    QCOMPARE(nextKey(askedName), 41);
    QCOMPARE(nextKey(askedName), 42);
    QCOMPARE(storedCounter(storedName), 43);
    QCOMPARE(counterRows(), 1);
}

void TestAutoIncrement::numbersAreNeverReusedAfterDeletes()
{
    // This draws keys 1, 2 and 3. Deleting customer 3 and then every customer still yields 4 and
    // then 5, because the counter never looks at the highest key in CUSTOMER.
    for (int i = 0; i < 3; ++i)
        insertCustomer(nextKey(QStringLiteral("CUSTOMER")));
    test_sql::Exec(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 3"));
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 4);
    test_sql::Exec(QStringLiteral("DELETE FROM CUSTOMER"));
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 5);
}

void TestAutoIncrement::eachKeyNameCountsOnItsOwn()
{
    // CUSTOMER draws 1, 2, 3 and ends with 4 stored, VENDOR draws 1, 2 and stores 3, PROJECT draws
    // 1 and stores 2. That gives three rows in all.
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 1);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 2);
    QCOMPARE(nextKey(QStringLiteral("VENDOR")), 1);
    QCOMPARE(nextKey(QStringLiteral("PROJECT")), 1);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 3);
    QCOMPARE(nextKey(QStringLiteral("VENDOR")), 2);
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), 4);
    QCOMPARE(storedCounter(QStringLiteral("VENDOR")), 3);
    QCOMPARE(storedCounter(QStringLiteral("PROJECT")), 2);
    QCOMPARE(counterRows(), 3);
}

// These are three ways of breaking the counter: no table, a row held by another connection, and an
// update the database refuses.
enum class CounterFailure { TableMissing, LockedByAnotherWorkstation, WriteRefused };
// This declaration lets the enum be used as a QTest data column.
Q_DECLARE_METATYPE(CounterFailure)

void TestAutoIncrement::failureShowsTheBoxAndLeavesTheCounter_data()
{
    QTest::addColumn<CounterFailure>("failure");
    QTest::addColumn<int>("expected");
    // The counter row CUSTOMER holds 7; the prime is 1.
    QTest::newRow("table missing: the prime") << CounterFailure::TableMissing << 1;
    // A lock held elsewhere also yields the prime, as a missing table does, while a refused write
    // yields the 7 that was already read.
    QTest::newRow("locked elsewhere: the prime") << CounterFailure::LockedByAnotherWorkstation << 1;
    QTest::newRow("write refused: the number read") << CounterFailure::WriteRefused << 7;
}

void TestAutoIncrement::failureShowsTheBoxAndLeavesTheCounter()
{
    QFETCH(CounterFailure, failure);
    QFETCH(int, expected);
    const bool postgres = m_database->isPostgres();
    // The counter holds 7 before the failure is set up, so the later checks can see whether it
    // moved.
    setCounter(QStringLiteral("CUSTOMER"), 7);

    // This handle stays invalid except in the lock case, and its validity decides whether the
    // second connection is cleaned up below.
    QSqlDatabase other;
    switch (failure) {
    case CounterFailure::TableMissing:
        test_sql::Exec(QStringLiteral("DROP TABLE AUTO_INCREMENT"));
        break;
    case CounterFailure::LockedByAnotherWorkstation:
        // The shorter wait is set before the lock is taken, so the nextKey below gives up after
        // about 200 ms.
        waitBrieflyForLocks(postgres);
        other = m_database->openSecondConnection(QStringLiteral("other_workstation"));
        QVERIFY(other.transaction());
        // The update is left uncommitted, so the other connection holds the row's write lock while
        // the stored value stays 7.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("UPDATE AUTO_INCREMENT SET AUTOINCREMENT_VALUE = 7")));
        break;
    case CounterFailure::WriteRefused:
        refuseCounterUpdates(postgres);
        break;
    }

    // Every failure still returns a key, shows exactly one error box, and starts that box's text
    // with the line "Auto-increment".
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), expected);
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown().first().kind, DialogService::Kind::Error);
    QCOMPARE(m_dialogs->lastText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Auto-increment"));

    if (other.isValid()) {
        // The rollback releases the lock. The handle is dropped before CloseDatabase, so no copy
        // of that connection is still held when it is closed.
        QVERIFY(other.rollback());
        other = QSqlDatabase();
        CloseDatabase(QStringLiteral("other_workstation"));
    }
    if (failure == CounterFailure::WriteRefused)
        allowCounterUpdates();
    // With the table dropped, there is no counter left to check.
    if (failure == CounterFailure::TableMissing)
        return;
    // Nothing was half-written, and the connection works on.
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), 7);
    QCOMPARE(counterRows(), 1);
    // The failed call did not advance the counter: the next draw still returns 7 and stores 8.
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 7);
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), 8);
}

void TestAutoIncrement::insideACallersTransactionTheCallerDecides_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("caller commits") << true;
    QTest::newRow("caller rolls back") << false;
}

void TestAutoIncrement::insideACallersTransactionTheCallerDecides()
{
    QFETCH(bool, commit);
    // std::optional lets the unit be destroyed at a chosen point before the checks.
    std::optional<TUnitOfWork> unit(std::in_place, db());
    // This customer row is written inside the unit before any key is drawn, so the counter and the
    // caller's own row share the unit's fate.
    insertCustomer(500);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 1);
    QCOMPARE(nextKey(QStringLiteral("CUSTOMER")), 2);
    QVERIFY(m_dialogs->shown().isEmpty());
    // Neither the counter nor the caller's own row was committed early.
    if (commit)
        unit->commit();
    // Destroying the unit without a commit must undo both the customer row and the new counter
    // row.
    unit.reset();

    QSqlQuery customers(db());
    QVERIFY(customers.exec(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")) && customers.next());
    QCOMPARE(customers.value(0).toInt(), commit ? 1 : 0);
    // On commit, keys 1 and 2 were drawn, leaving 3 stored. On rollback no counter row remains,
    // which gives -1.
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), commit ? 3 : -1);
}

void TestAutoIncrement::traceNamesTheStepAndItsArguments()
{
    // The trace module is installed through the global DataModule_Debug and cleared first, so only
    // this one call's lines are captured.
    TDataModule_Debug debug({QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = &debug;
    debug.qivDebugBox1()->ClearLines();
    nextKey(QStringLiteral("PROJECT"), 5);
    const QStringList lines = debug.qivDebugBox1()->Lines();
    // The global is reset before the comparison, because a failing QCOMPARE returns from the test
    // and would leave it pointing at this local object.
    DataModule_Debug = nullptr;
    QCOMPARE(lines,
        QStringList({QStringLiteral("BEGIN  AutomaticIncrement.AutoIncrement"), QStringLiteral("PrimeInt = 5"),
            QStringLiteral("DatabaseNameStr = PLD_Data_Database"), QStringLiteral("KeyStr = PROJECT"),
            QStringLiteral("END    AutomaticIncrement.AutoIncrement")}));
}

void TestAutoIncrement::twoProcessesNeverGetTheSameKey()
{
    const int perWorker = 500;
    // Each worker is this same executable, started in worker mode on the test's home.
    QProcess workers[2];
    for (QProcess &worker : workers) {
        worker.start(
            QCoreApplication::applicationFilePath(), {WorkerSwitch, m_home->path(), QString::number(perWorker)});
        QVERIFY(worker.waitForStarted());
    }
    // Both are up and connected (or about to be): let them draw at once.
    QFile go(m_home->path() + QStringLiteral("GO"));
    // An empty GO file is enough, since the workers only check that it exists.
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();

    QSet<int> keys;
    QList<QList<int>> drawn;
    for (QProcess &worker : workers) {
        // 300000 ms is five minutes for a worker to draw all of its keys.
        QVERIFY(worker.waitForFinished(300000));
        const QByteArray errors = worker.readAllStandardError();
        // A worker's stderr becomes the failure message, which for example shows why it could not
        // open the database.
        QVERIFY2(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0, errors.constData());
        QVERIFY2(errors.isEmpty(), errors.constData());
        QList<int> own;
        // Empty lines, such as the one after the final newline, are skipped before parsing.
        for (const QByteArray &line : worker.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                own << line.toInt();
        QCOMPARE(own.size(), perWorker);
        for (int key : own)
            keys.insert(key);
        drawn << own;
    }
    // There are 1000 distinct keys, the smallest 1 and the largest 1000. Together these mean no
    // key was given twice and none was skipped, and 1001 is stored.
    QCOMPARE(keys.size(), 2 * perWorker);
    QCOMPARE(*std::min_element(keys.begin(), keys.end()), 1);
    QCOMPARE(*std::max_element(keys.begin(), keys.end()), 2 * perWorker);
    QCOMPARE(storedCounter(QStringLiteral("CUSTOMER")), 2 * perWorker + 1);
    // Not a condition (it depends on scheduling), but it tells whether the run contended.
    qInfo("first worker's keys: %d to %d", drawn[0].first(), drawn[0].last());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Worker mode is checked before skipUnlessAvailable and the test run, so a child process only
    // draws keys.
    if (app.arguments().contains(WorkerSwitch))
        return runWorker(app.arguments());
    TestDatabase::skipUnlessAvailable();
    TestAutoIncrement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_auto_increment.moc"
