/*
 * Starts the built program as a child process on the offscreen platform and checks its start-up
 * behaviour. It prints its version, creates a database on --init, refuses to recreate a lost one,
 * writes nothing into the folder it starts from, and hands over to a copy already running for the
 * same home. start returns a QProcess that is already started and owned by the caller. run waits
 * for it, stores its exit code and returns its standard output and error as one trimmed text. In
 * the single-instance test, the test itself plays the first copy through SingleInstance.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// Starts the real program as a separate process.
class StartupTest : public QObject
{
    Q_OBJECT

    static QProcess *start(const QStringList &arguments, const QString &workingFolder = QString())
    {
        // The caller owns this process; run and the tests wrap it in a unique_ptr, so it is
        // destroyed when they are done.
        auto *process = new QProcess;
        if (!workingFolder.isEmpty())
            process->setWorkingDirectory(workingFolder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With offscreen, the program's windows need no display. Removing PELIDOR_HOME keeps a
        // home set in the test's own environment from reaching the child.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("PELIDOR_HOME"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(PELIDOR_EXE), arguments);
        return process;
    }

    static QString run(const QStringList &arguments, int *exitCode, const QString &workingFolder = QString())
    {
        std::unique_ptr<QProcess> process(start(arguments, workingFolder));
        // The wait is up to 20 seconds. On a timeout *exitCode is left alone, so a caller's -1
        // stays, and the returned marker text fails any comparison with expected output.
        if (!process->waitForFinished(20000))
            return QStringLiteral("<timed out>");
        *exitCode = process->exitCode();
        // Standard output comes first, then standard error. A message on either stream therefore
        // shows up in the one returned string.
        return QString::fromUtf8(process->readAllStandardOutput() + process->readAllStandardError()).trimmed();
    }

private Q_SLOTS:
    void versionIsPrinted()
    {
        int code = -1;
        QCOMPARE(
            run({QStringLiteral("--version")}, &code), QStringLiteral("Pelidor ") + QStringLiteral(PELIDOR_VERSION));
        QCOMPARE(code, 0);
    }

    void firstStartCreatesTheDatabase()
    {
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        int code = -1;
        const QString printed = run({QStringLiteral("--home"), home, QStringLiteral("--init")}, &code);
        QCOMPARE(code, 0);
        // On --init the program prints the path of the database it created, and that path must
        // equal home/DATA/pelidor.gdb.
        const QString file = home + QStringLiteral("/DATA/pelidor.gdb");
        QCOMPARE(printed, file);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE"), db);
            QVERIFY(query.next());
            // A freshly created database is marked CONVERTED and starts with no AUTO_INCREMENT
            // counters.
            QCOMPARE(query.value(0).toString(), QStringLiteral("CONVERTED"));
            QSqlQuery counters(QStringLiteral("SELECT COUNT(*) FROM AUTO_INCREMENT"), db);
            QVERIFY(counters.next());
            QCOMPARE(counters.value(0).toInt(), 0);
        }
        // removeDatabase runs only after the scope above ends, so no QSqlDatabase or QSqlQuery
        // still uses the "check" connection.
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    void lostDatabaseIsNotRecreated()
    {
        QTemporaryDir dir;
        // A DATA folder with no database file in it counts as a lost database. --init must refuse
        // to recreate it and end with code 1.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("DATA")));
        int code = -1;
        QVERIFY(run({QStringLiteral("--home"), dir.path(), QStringLiteral("--init")}, &code)
                    .contains(QStringLiteral("not recreated")));
        QCOMPARE(code, 1);

        // The program itself starts, fails its log-on and keeps running.
        std::unique_ptr<QProcess> program(start({QStringLiteral("--home"), dir.path()}));
        QVERIFY(program->waitForStarted());
        // A false result from waitForFinished after 2.5 seconds means the program is still
        // running, as it should after a failed log-on.
        QVERIFY(!program->waitForFinished(2500));
        QCOMPARE(program->state(), QProcess::Running);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/DATA/pelidor.gdb")));
        program->kill();
        program->waitForFinished();
    }

    // Every kind of run, started from a scratch folder: the shop's files all go to the
    // home, nothing is written where the program was started.
    void nothingIsWrittenInTheFolderItStartsFrom()
    {
        QTemporaryDir scratch;
        QTemporaryDir elsewhere;
        const QString home = elsewhere.filePath(QStringLiteral("home"));
        int code = -1;
        // Each run below, whether init, export, backup or a normal start, uses scratch as its
        // working folder. Only the folder's final listing shows what was written there.
        run({QStringLiteral("--home"), home, QStringLiteral("--init")}, &code, scratch.path());
        QCOMPARE(code, 0);
        run({QStringLiteral("--home"), home, QStringLiteral("--export"), QStringLiteral("customer"),
                elsewhere.filePath(QStringLiteral("Customer.CSV"))},
            &code, scratch.path());
        QCOMPARE(code, 0);
        run({QStringLiteral("--home"), home, QStringLiteral("--backup"), elsewhere.filePath(QStringLiteral("media"))},
            &code, scratch.path());
        QCOMPARE(code, 0);
        std::unique_ptr<QProcess> program(start({QStringLiteral("--home"), home}, scratch.path()));
        QVERIFY(program->waitForStarted());
        QVERIFY(!program->waitForFinished(3000));
        program->kill();
        program->waitForFinished();
        // The listing includes hidden entries, so even a dot-file left in the start folder fails
        // the test.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFileInfo::exists(home + QStringLiteral("/DATA/pelidor.gdb")));
    }

    void secondCopyRaisesTheFirstAndEnds()
    {
        QTemporaryDir dir;
        // The running copy gets the home as a cleaned path with a trailing slash, while the second
        // copy gets dir.path() without one. Both must still name the same home.
        const QString home = QDir::cleanPath(dir.path()) + QLatin1Char('/');
        // This test plays the running copy.
        SingleInstance running(home);
        QVERIFY(running.listen());
        QWidget window;
        window.showMinimized();
        running.setWindow(&window);
        QVERIFY(window.isMinimized());

        std::unique_ptr<QProcess> second(start({QStringLiteral("--home"), dir.path()}));
        // The second copy must end by itself within 15 seconds with code 0, after raising the
        // window that was minimized.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 15000);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!window.isMinimized());
        // It ended before doing any start-up work of its own.
        QVERIFY(!QFile::exists(home + QStringLiteral("DATA")));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
