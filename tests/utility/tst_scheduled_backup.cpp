// The nightly backup on a real shop made by the program itself: a verified new set lets
// the oldest go down to the number kept, a failed one removes nothing, settings it cannot
// use stop it before it touches the folder, and a second run while one is going ends at
// once with its reason while the first completes.
#include "ProgramRun.h"

#include "data/DataFolder.h"
#include "trace/ProgramValues.h"
#include "utility/BackupSets.h"
#include "utility/ScheduledBackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// A QVERIFY or QCOMPARE failure here ends only this helper; the caller goes on with the failure
// recorded.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

// Each slot starts from a new program home that `init` builds by running the real program.
class TestScheduledBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void verifiedSetPrunesTheOldest_data();
    void verifiedSetPrunesTheOldest();
    void failedSetRemovesNothing();
    void unusableSettingsStopIt_data();
    void unusableSettingsStopIt();
    void secondRunEndsAtOnce();

private:
    // A null `keep` leaves Backup/Keep out of the settings file, so the backup's own default
    // applies.
    void setBackupSettings(const QString &folder, const QString &keep);
    // `count` dated sets, one a day back from yesterday, each with a file in it.
    QStringList makeOldSets(int count);
    // Ends with '/', because callers append names straight onto it.
    QString home() const { return m_home->path() + QLatin1Char('/'); }

    // Deleting this folder in `cleanup` removes the whole home: data, settings and sets.
    std::unique_ptr<QTemporaryDir> m_home;
    // The sets folder is not created by `init`; `makeOldSets` or the backup itself creates it.
    QString m_sets;
};

// The program is run with --init to build a real home. The in-process path globals are then
// pointed at that home, so `RunScheduledBackup` here and the child processes use the same files.
void TestScheduledBackup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    const ProgramRun run = RunProgramHeadless({QStringLiteral("--home"), home(), QStringLiteral("--init")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    ProgramPath = home();
    SetDataFolder(home() + QStringLiteral("DATA/"));
    ProgramTempPath = home() + QStringLiteral("temp/");
    m_sets = home() + QStringLiteral("sets");
    writeFile(ProgramDataPath + QStringLiteral("CUSTUSER.TXT"), "Boone & Crockett\r\n");
}

void TestScheduledBackup::cleanup()
{
    m_home.reset();
}

void TestScheduledBackup::setBackupSettings(const QString &folder, const QString &keep)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Backup/Folder"), folder);
    if (!keep.isNull())
        ini.setValue(QStringLiteral("Backup/Keep"), keep);
    ini.sync();
    QCOMPARE(ini.status(), QSettings::NoError);
}

// Counts down from `count` to 1, so the names come oldest first: for 3, they are three days back,
// then two, then yesterday. Any failure returns an empty list, which makes the caller's size check
// fail.
QStringList TestScheduledBackup::makeOldSets(int count)
{
    QStringList names;
    const QDateTime now = QDateTime::currentDateTime();
    for (int day = count; day >= 1; --day) {
        const QString name = BackupSetName(now.addDays(-day));
        const QString folder = m_sets + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder))
            return {};
        QFile file(folder + QStringLiteral("/PLDv2_Backup.001"));
        // 12 is the byte length of "an older set".
        if (!file.open(QIODevice::WriteOnly) || file.write("an older set") != 12)
            return {};
        names << name;
    }
    return names;
}

// `oldestRemoved` is how many of the old sets, oldest first, must be gone after the run.
void TestScheduledBackup::verifiedSetPrunesTheOldest_data()
{
    QTest::addColumn<int>("oldSets");
    QTest::addColumn<QString>("keep"); // null: not in the settings file
    QTest::addColumn<int>("oldestRemoved");

    // 16 old sets plus 1 new makes 17; keeping 14 removes 17 - 14 = 3.
    QTest::newRow("16 sets, 14 kept") << 16 << QStringLiteral("14") << 3;
    // Gives the same 3 as the row above, so a missing Keep is expected to act as 14.
    QTest::newRow("16 sets, Keep not set") << 16 << QString() << 3;
    // 5 + 1 = 6 sets is within 14, so none are removed.
    QTest::newRow("fewer sets than kept") << 5 << QStringLiteral("14") << 0;
    // 4 + 1 = 5 sets with 1 kept removes all 4 old sets, leaving only the new one.
    QTest::newRow("only the new one kept") << 4 << QStringLiteral("1") << 4;
}

void TestScheduledBackup::verifiedSetPrunesTheOldest()
{
    QFETCH(int, oldSets);
    QFETCH(QString, keep);
    QFETCH(int, oldestRemoved);
    const QStringList old = makeOldSets(oldSets);
    QCOMPARE(old.size(), oldSets);
    // Something in the folder that is no set is never counted or removed.
    QVERIFY(QDir().mkpath(m_sets + QStringLiteral("/notes")));
    setBackupSettings(m_sets, keep);

    QCOMPARE(RunScheduledBackup(), 0);

    const QStringList sets = BackupSets(m_sets);
    // Relies on `BackupSets` listing sets oldest first, with the new one last; the survivors must
    // be exactly the newest old sets.
    QCOMPARE(sets.mid(0, sets.size() - 1), old.mid(oldestRemoved));
    const QString newest = m_sets + QLatin1Char('/') + sets.last();
    QVERIFY2(!old.contains(sets.last()), qPrintable(sets.last()));
    QVERIFY(QFileInfo(newest + QStringLiteral("/PLDv2_Backup.001")).size() > 0);
    QVERIFY(QFileInfo::exists(m_sets + QStringLiteral("/notes")));
    const TScheduledBackupOutcome last = LastScheduledBackup();
    QVERIFY(last.succeeded);
    // The recorded time must be within two minutes of now.
    QVERIFY(qAbs(last.when.secsTo(QDateTime::currentDateTime())) < 120);
    QVERIFY2(last.text.contains(newest), qPrintable(last.text));
}

void TestScheduledBackup::failedSetRemovesNothing()
{
    const QStringList old = makeOldSets(16);
    QCOMPARE(old.size(), 16);
    setBackupSettings(m_sets, QStringLiteral("14"));
    // A database that is no database: its snapshot cannot be made and verified.
    writeFile(ProgramDataPath + QStringLiteral("pelidor.gdb"), QByteArray(8192, 'x'));

    // The database file was overwritten with 8192 'x' bytes, which the test expects to make the
    // backup fail with a non-zero result.
    QVERIFY(RunScheduledBackup() != 0);

    // All 16 old sets must still be there, so a failed run prunes nothing.
    QCOMPARE(BackupSets(m_sets), old);
    const TScheduledBackupOutcome last = LastScheduledBackup();
    QVERIFY(last.when.isValid());
    QVERIFY(!last.succeeded);
    QVERIFY2(last.text.contains(QStringLiteral("failed")), qPrintable(last.text));
}

void TestScheduledBackup::unusableSettingsStopIt_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no folder") << QString() << QStringLiteral("14") << QStringLiteral("No backup folder is set");
    QTest::newRow("relative folder") << QStringLiteral("sets") << QStringLiteral("14")
                                     << QStringLiteral("must be a full path");
    // "<sets>" is replaced with the real sets folder in the test, so the keep rows fail only on
    // Keep.
    QTest::newRow("keep zero") << QStringLiteral("<sets>") << QStringLiteral("0")
                               << QStringLiteral("Keep must be a whole number of at least 1");
    QTest::newRow("keep not a number") << QStringLiteral("<sets>") << QStringLiteral("fourteen")
                                       << QStringLiteral("Keep must be a whole number of at least 1");
}

void TestScheduledBackup::unusableSettingsStopIt()
{
    QFETCH(QString, folder);
    QFETCH(QString, keep);
    QFETCH(QString, reason);
    QCOMPARE(makeOldSets(16).size(), 16);
    // `replace` changes the fetched copy in place; rows without the placeholder pass unchanged.
    setBackupSettings(folder.replace(QStringLiteral("<sets>"), m_sets), keep);

    // Run as a child process, so the exit code and error output can be checked.
    const ProgramRun run = RunProgramHeadless({QStringLiteral("--home"), home(), QStringLiteral("--scheduled-backup")});

    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    // The 16 sets are untouched, so the settings are rejected before the folder is pruned.
    QCOMPARE(BackupSets(m_sets).size(), 16);
    QVERIFY(!LastScheduledBackup().succeeded);
    // The outcome read here, in the test's own process, must show the child's failure and reason.
    QVERIFY2(LastScheduledBackup().text.contains(reason), qPrintable(LastScheduledBackup().text));
}

// The first run is held at its database copy by a connection that keeps the database
// locked; the second starts meanwhile and must end at once, the first then completes.
void TestScheduledBackup::secondRunEndsAtOnce()
{
    setBackupSettings(m_sets, QStringLiteral("14"));
    // Exclusive locking mode, an exclusive transaction and a write keep the database locked until
    // the ROLLBACK below, so the first run cannot get past its database copy.
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    holder.setDatabaseName(ProgramDataPath + QStringLiteral("pelidor.gdb"));
    QVERIFY(holder.open());
    QSqlQuery hold(holder);
    for (const char *sql :
        {"PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE", "CREATE TABLE held_by_test (x INTEGER)"})
        QVERIFY2(hold.exec(QString::fromLatin1(sql)), qPrintable(hold.lastError().text()));

    // Started with QProcess, not the headless helper, so the test can leave it running. DISPLAY is
    // removed so it runs without a display.
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(PELIDOR_EXE), {QStringLiteral("--home"), home(), QStringLiteral("--scheduled-backup")});
    QVERIFY(first.waitForStarted());
    // Waits up to 5 seconds for the lock file, which marks that the first run has started.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home() + QStringLiteral("ScheduledBackup.lock")), 5000);

    QElapsedTimer second;
    second.start();
    const ProgramRun run = RunProgramHeadless({QStringLiteral("--home"), home(), QStringLiteral("--scheduled-backup")});
    // The second run must exit with 1 within 5 seconds and name the first run's process id, while
    // the first is still running.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Another scheduled backup"), run.err.constData());
    QVERIFY2(run.err.contains(QByteArray::number(first.processId())), run.err.constData());
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY2(second.elapsed() < 5000, qPrintable(QString::number(second.elapsed())));

    // The rollback releases the lock. The query and connection handle are dropped before
    // `removeDatabase`, so no handle still uses that connection.
    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    hold.finish();
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QVERIFY(first.waitForFinished(60000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
    // Only one set exists because this test made no old sets.
    QCOMPARE(BackupSets(m_sets).size(), 1);
    QVERIFY(LastScheduledBackup().succeeded);
    // The lock went with the run that held it: the next night runs.
    const ProgramRun next
        = RunProgramHeadless({QStringLiteral("--home"), home(), QStringLiteral("--scheduled-backup")});
    // Either a success or a failure whose message contains "exists already" shows that the lock no
    // longer stops the run.
    QVERIFY2(next.exitCode == 0 || next.err.contains("exists already"), next.err.constData());
}

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TestScheduledBackup)
#include "tst_scheduled_backup.moc"
