// The program's command line as a new user meets it: help, refused options, and the
// modes without a window (version, init, backup, restore), all run with no display at all.
#include "ProgramRun.h"
#include "TestSql.h"
#include "app/ProgramHome.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = ProgramRun;

// Each call runs the program as a separate process with no display and returns its exit code,
// stdout and stderr.
Run run(const QStringList &arguments)
{
    return RunProgramHeadless(arguments);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpListsEveryOption();
    void usageErrorsAreRefused_data();
    void usageErrorsAreRefused();
    void volumeSizesInTheRangeAreTaken_data();
    void volumeSizesInTheRangeAreTaken();
    void versionEndsItsLine();
    void backupAndRestoreWithoutAWindow();
    void restoreWithoutABackupSaysWhy();
    void restoreIsRefusedWhileTheProgramIsOpen();
    void starterCatalogueComesWithANewShopOnly();
};

// Help exits 0, writes nothing to stderr, ends with a newline and names every option, including
// the /DEBUG switch.
void TestCommandLine::helpListsEveryOption()
{
    const Run help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QByteArray());
    QVERIFY(help.out.endsWith('\n'));
    for (const char *option : {"--home DIR", "--init", "--load-starter-catalogue", "--backup DIR", "--volume-size MB",
             "--restore DIR", "--export KIND FILE", "--quoted", "--version", "--help", "/DEBUG"})
        QVERIFY2(help.out.contains(option), option);
}

// Each row must exit 2 with empty stdout and stderr starting with the given message.
void TestCommandLine::usageErrorsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList {"--bogus"} << "Unknown option: --bogus";
    QTest::newRow("a stray word") << QStringList {"backup"} << "Unknown option: backup";
    QTest::newRow("backup without a folder") << QStringList {"--backup"} << "--backup needs a value";
    const QString range = QStringLiteral("--volume-size needs a number of megabytes from 1 to 1048576, not ");
    QTest::newRow("volume size not a number")
        << QStringList {"--backup", "/tmp", "--volume-size", "big"} << range + "\"big\"";
    // Non-numbers, non-finite values and anything outside 1..1048576 megabytes get the same
    // message quoting the value; the empty row tests "--volume-size=" with nothing after the
    // equals sign.
    for (const char *size : {"nan", "inf", "-inf", "1e300", "0.0000001", "0", "-5", "0.5", "1048577", ""})
        QTest::newRow(qPrintable(QStringLiteral("volume size %1").arg(QString::fromLatin1(size))))
            << QStringList {"--backup", "/tmp", QStringLiteral("--volume-size=") + QString::fromLatin1(size)}
            << range + "\"" + QString::fromLatin1(size) + "\"";
    // The size makes sense only for a backup, so a lone size or one given with a restore is
    // refused.
    QTest::newRow("volume size without a backup")
        << QStringList {"--volume-size", "5"} << "--volume-size goes with --backup";
    QTest::newRow("volume size with a restore")
        << QStringList {"--restore", "/tmp", "--volume-size", "5"} << "--volume-size goes with --backup";
    QTest::newRow("quoted without an export")
        << QStringList {"--backup", "/tmp", "--quoted"} << "--quoted goes with --export";
    QTest::newRow("backup and restore at once")
        << QStringList {"--backup", "/tmp", "--restore", "/tmp"} << "--backup and --restore cannot be run together";
}

void TestCommandLine::usageErrorsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QByteArray());
    QVERIFY2(refused.err.startsWith(message.toUtf8()), refused.err.constData());
    QVERIFY(refused.err.endsWith('\n'));
}

// Megabytes become bytes by multiplying by 1048576 and truncating. For example, 1.44 gives
// 1509949.44, so 1509949 bytes, and the largest, 1048576, gives 2^40 bytes, which needs 64 bits.
void TestCommandLine::volumeSizesInTheRangeAreTaken_data()
{
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("smallest") << "1" << qint64(1048576);
    QTest::newRow("a floppy") << "1.44" << qint64(1.44 * 1048576);
    QTest::newRow("largest") << "1048576" << qint64(1048576) * 1048576;
}

void TestCommandLine::volumeSizesInTheRangeAreTaken()
{
    QFETCH(QString, megabytes);
    QFETCH(qint64, bytes);
    // Parsed in-process, without starting the program; the first argument stands for the program
    // name.
    const StartOptions options = StartOptions::parse({QStringLiteral("pelidor"), QStringLiteral("--backup"),
        QStringLiteral("/tmp"), QStringLiteral("--volume-size"), megabytes});
    QCOMPARE(options.error, QString());
    QCOMPARE(options.volumeSize, bytes);
}

void TestCommandLine::versionEndsItsLine()
{
    const Run version = run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("Pelidor " PELIDOR_VERSION "\n"));
}

// A file written into the data folder is backed up, changed, and then restored; it must read
// "kept" again. The restore must also report what came back and where the old data was kept.
void TestCommandLine::backupAndRestoreWithoutAWindow()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString media = dir.filePath(QStringLiteral("media"));
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--init")}).exitCode, 0);
    QFile table(home + QStringLiteral("/DATA/NOTES.TXT"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("kept\n");
    table.close();

    const Run backup = run({QStringLiteral("--home"), home, QStringLiteral("--backup"), media});
    QCOMPARE(backup.exitCode, 0);
    QVERIFY(backup.err.endsWith("Backup has completed.\n"));
    QVERIFY(backup.err.contains("Backup in progress... 100%"));
    QVERIFY(QFileInfo::exists(media + QStringLiteral("/PLDv2_Backup.001")));

    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("changed\n");
    table.close();
    const Run restore = run({QStringLiteral("--home"), home, QStringLiteral("--restore"), media});
    QCOMPARE(restore.exitCode, 0);
    // The backup's progress line speaks of the files and the restore's of the archive, and the
    // restore's has no " processed".
    QVERIFY2(backup.err.contains(" of the files' "), backup.err.constData());
    QVERIFY2(restore.err.contains("Restore in progress... 100%  ("), restore.err.constData());
    QVERIFY2(restore.err.contains(" of the archive's "), restore.err.constData());
    QVERIFY2(!restore.err.contains(" processed"), restore.err.constData());
    // The last line says what is back: the data folder's files and the database's tables.
    const QList<QByteArray> lines = restore.err.trimmed().split('\n');
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("Restore has completed."));
    const QByteArray last = lines.last();
    QVERIFY2(last.startsWith("Restored "), last.constData());
    QVERIFY2(last.contains(" into " + QDir::toNativeSeparators(home + QStringLiteral("/DATA")).toUtf8() + ": "),
        last.constData());
    QVERIFY2(last.contains("NOTES.TXT") && last.contains("pelidor.gdb"), last.constData());
    QVERIFY2(QRegularExpression(QStringLiteral("; the database's [1-9][0-9]* tables hold [0-9]+ rows\\.$"))
                 .match(QString::fromUtf8(last))
                 .hasMatch(),
        last.constData());
    // The safety copy sits beside DATA under a name beginning with DATA.before-restore-.
    QVERIFY(restore.err.contains(
        "The data as it was before the restore is kept in " + home.toUtf8() + "/DATA.before-restore-"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(table.readAll(), QByteArray("kept\n"));
}

// A restore from a folder with no volumes exits 13 with its reason after the terminated line, and
// leaves the database where it was.
void TestCommandLine::restoreWithoutABackupSaysWhy()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--init")}).exitCode, 0);
    const Run restore
        = run({QStringLiteral("--home"), home, QStringLiteral("--restore"), dir.filePath(QStringLiteral("nothing"))});
    QCOMPARE(restore.exitCode, 13);
    QVERIFY2(restore.err.contains("Restore has been terminated.\nFailed to detect first medium.\n"),
        restore.err.constData());
    QVERIFY(QFileInfo::exists(home + QStringLiteral("/DATA/pelidor.gdb")));
}

// A windowed copy of the program, run offscreen, holds the home open. The restore must exit 4 with
// the held-open message and must create no safety copy.
void TestCommandLine::restoreIsRefusedWhileTheProgramIsOpen()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString media = dir.filePath(QStringLiteral("media"));
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--init")}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--backup"), media}).exitCode, 0);
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(PELIDOR_EXE), {QStringLiteral("--home"), home});
    QVERIFY(window.waitForStarted());
    // The open program answers on its local socket once it is up.
    const QString socketName = SingleInstance::socketName(QDir(home).absolutePath() + QLatin1Char('/'));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(socketName);
            return probe.waitForConnected(200);
        }(),
        20000);
    const Run restore = run({QStringLiteral("--home"), home, QStringLiteral("--restore"), media});
    // Killed only after the restore has run, so the program is open for the whole attempt.
    window.kill();
    window.waitForFinished();
    QCOMPARE(restore.exitCode, 4);
    QVERIFY2(
        restore.err.contains("Error due to a file which was held open by another process.\nClose the program first.\n"),
        restore.err.constData());
    QCOMPARE(QDir(home).entryList({QStringLiteral("DATA.before-restore-*")}, QDir::Dirs).size(), 0);
}

namespace {

// The template species in the home's database, read behind the program's back.
int templateSpecies(const QString &home, const QString &deleteFirst = {})
{
    // Stays -1 when the database cannot be opened.
    int count = -1;
    {
        // The connection lives in this inner block so it is gone before removeDatabase runs, as Qt
        // requires for a connection to be removed cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(home + QStringLiteral("/DATA/pelidor.gdb"));
        if (db.open()) {
            test_sql::Exec(QStringLiteral("PRAGMA foreign_keys=ON"), {}, db);
            if (!deleteFirst.isEmpty())
                test_sql::Exec(deleteFirst, {}, db);
            count = test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES_TEMPLATE"), {}, db);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return count;
}

} // namespace

// A new shop gets the starter catalogue once; a shop that emptied its templates keeps
// them empty until it asks for the catalogue, and asking twice is refused.
void TestCommandLine::starterCatalogueComesWithANewShopOnly()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--init")}).exitCode, 0);
    const int loaded = templateSpecies(home);
    // The test assumes the starter catalogue holds at least 25 template species.
    QVERIFY(loaded >= 25);

    // Asked again, it finds its own catalogue there, not the shop's rows.
    const Run twice = run({QStringLiteral("--home"), home, QStringLiteral("--load-starter-catalogue")});
    QCOMPARE(twice.exitCode, 0);
    QVERIFY2(twice.out.startsWith("The starter catalogue is already loaded in the template tables: "),
        twice.out.constData());
    QCOMPARE(templateSpecies(home), loaded);

    // Deleting one row makes the tables differ from the catalogue; they then count as the shop's
    // own rows, and loading is refused with exit 1.
    QCOMPARE(templateSpecies(home, QStringLiteral("DELETE FROM CONTROL_SPECIES_TEMPLATE WHERE SPECIES_KEY = 'Elk'")),
        loaded - 1);
    const Run own = run({QStringLiteral("--home"), home, QStringLiteral("--load-starter-catalogue")});
    QCOMPARE(own.exitCode, 1);
    QVERIFY2(own.err.contains("the template tables already hold the shop's own rows."), own.err.constData());

    QCOMPARE(templateSpecies(home, QStringLiteral("DELETE FROM CONTROL_SPECIES_TEMPLATE")), 0);
    // Emptied template tables stay empty through another --init; only an explicit load fills them
    // again, back to the first count.
    QCOMPARE(run({QStringLiteral("--home"), home, QStringLiteral("--init")}).exitCode, 0);
    QCOMPARE(templateSpecies(home), 0);

    const Run load = run({QStringLiteral("--home"), home, QStringLiteral("--load-starter-catalogue")});
    QCOMPARE(load.exitCode, 0);
    QVERIFY2(load.out.startsWith("Loaded the starter catalogue into the template tables: "), load.out.constData());
    QCOMPARE(templateSpecies(home), loaded);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
