// The start-up database checks on a real database: the conversion program started only
// for a database not yet converted, found in any letter case, the real upgrade of an
// older layout with its backup taken first, and the repair of the selection view.
#include "TestDatabase.h"

#include "app/StartupChecks.h"
#include "data/Connection.h"
#include "data/SchemaUpgrade.h"
#include "platform/BackupArchive.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The real conversion tool is built next to the program.
QString realConversionProgram()
{
    // Takes the folder of the built program and appends the tool's name with no extension.
    return QFileInfo(QStringLiteral(PELIDOR_EXE)).absolutePath() + QStringLiteral("/pldconvert");
}

// A stand-in conversion program that only notes that it ran.
void writeRecordingProgram(const QString &path, const QString &note)
{
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // When the script runs it writes "ran" into the note file; a test takes the file's existence
    // as proof that the program was started.
    script.write(QStringLiteral("#!/bin/sh\necho ran > '%1'\n").arg(note).toUtf8());
    script.close();
    // The owner gets execute permission, so the checks can start the script.
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
}

void exec(const QString &sql)
{
    QSqlQuery query(PldDatabase());
    // QVERIFY2 inside a void helper returns only from the helper, not from the test, but QTest
    // still records the failure.
    QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
}

int countOf(const QString &sql)
{
    QSqlQuery query(PldDatabase());
    if (!query.exec(sql) || !query.next()) {
        // qFail records the failure. The -1 returned then fails the caller's comparison instead of
        // passing on a value that was never read.
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + query.lastError().text()), __FILE__, __LINE__);
        return -1;
    }
    return query.value(0).toInt();
}

QStringList viewColumns()
{
    QSqlQuery query(PldDatabase());
    if (!query.exec(QStringLiteral("SELECT * FROM CUSTOMER_PROJECT_SELECTION_VIEW"))) {
        QTest::qFail(qPrintable(query.lastError().text()), __FILE__, __LINE__);
        return {};
    }
    QStringList names;
    // Names are upper-cased, so comparisons hold whatever case the driver reports them in.
    for (int i = 0; i < query.record().count(); ++i)
        names << query.record().fieldName(i).toUpper();
    return names;
}

} // namespace

class TestStartupChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void aConvertedDatabaseStartsNoProgram();
    void noProgramMeansOnlyTraceLines();
    void conversionProgramNames_data();
    void conversionProgramNames();
    void aLowerCaseProgramIsFoundAndStarted();
    void aFailingConversionStopsTheStart();
    void anOlderLayoutIsUpgradedAfterABackup();
    void aConvertedFirstLayoutGetsItsSortKeysAtStart();
    void theUpgradeSettlesStoredAmountsToCentsOnce();
    void theUpgradeKeepsCustomerListsPerWorkstation();
    void aViewWithTheColumnIsLeftAlone();
    void aViewWithoutTheColumnIsReplaced();
    void aMissingViewReachesTheHandler();

private:
    QStringList trace() const { return m_debug->qivDebugBox1()->Lines(); }
    void makeUnconverted();

    std::unique_ptr<TDataModule_Debug> m_debug;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<QTemporaryDir> m_programs;
};

void TestStartupChecks::init()
{
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    // The checks write their trace through this global. cleanup clears it before the module is
    // destroyed.
    DataModule_Debug = m_debug.get();
    m_home = std::make_unique<TestHome>();
    m_database = std::make_unique<TestDatabase>(*m_home);
    m_programs = std::make_unique<QTemporaryDir>();
    // Conversion programs are looked for only in this empty temporary folder, so a test finds
    // exactly the programs it writes there.
    ConversionProgramFolder = m_programs->path();
}

void TestStartupChecks::cleanup()
{
    ConversionProgramFolder.clear();
    m_programs.reset();
    m_database.reset();
    m_home.reset();
    DataModule_Debug = nullptr;
    m_debug.reset();
}

void TestStartupChecks::makeUnconverted()
{
    // An empty SYS_USE is how a database not yet converted looks; the trace then says "DB NOT
    // Converted".
    exec(QStringLiteral("DELETE FROM SYS_USE"));
}

void TestStartupChecks::aConvertedDatabaseStartsNoProgram()
{
    const QString note = m_programs->filePath(QStringLiteral("ran"));
    // A program is present, but because the database is already converted it must not be started.
    // The trace still shows the searched folder with a trailing slash, the program's path and
    // "Found".
    writeRecordingProgram(m_programs->filePath(QStringLiteral("PLDCONVERT.EXE")), note);
    AttemptDataConversion();
    QVERIFY(!QFileInfo::exists(note));
    const QStringList lines = trace();
    QVERIFY(lines.contains(QStringLiteral("--- DB Converted")));
    QVERIFY(lines.contains(QStringLiteral("SrcStr = ") + m_programs->path() + QLatin1Char('/')));
    QVERIFY(lines.contains(QStringLiteral("--- ") + m_programs->filePath(QStringLiteral("PLDCONVERT.EXE"))));
    QVERIFY(lines.contains(QStringLiteral("--- Conversion Program Found")));
    QVERIFY(PldDatabaseConnected());
}

void TestStartupChecks::noProgramMeansOnlyTraceLines()
{
    makeUnconverted();
    AttemptDataConversion();
    QVERIFY(trace().contains(QStringLiteral("--- DB NOT Converted")));
    QVERIFY(trace().contains(QStringLiteral("--- Conversion Program NOT Found")));
    // With no program found, no backup is taken and SYS_USE stays empty.
    QVERIFY(!QFileInfo::exists(ProgramDataPath + QStringLiteral("backups")));
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SYS_USE")), 0);
}

void TestStartupChecks::conversionProgramNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    // Matching ignores letter case and allows an optional .exe. Any other name, including one that
    // only contains the tool's name, does not match.
    QTest::newRow("upper case with extension") << "PLDCONVERT.EXE" << true;
    QTest::newRow("lower case without extension") << "pldconvert" << true;
    QTest::newRow("mixed case") << "PldConvert.exe" << true;
    QTest::newRow("another program") << "pldconvert2" << false;
    QTest::newRow("a prefix") << "old-pldconvert" << false;
}

void TestStartupChecks::conversionProgramNames()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QCOMPARE(IsConversionProgramName(name), found);
}

void TestStartupChecks::aLowerCaseProgramIsFoundAndStarted()
{
    makeUnconverted();
    const QString note = m_programs->filePath(QStringLiteral("ran"));
    writeRecordingProgram(m_programs->filePath(QStringLiteral("pldconvert")), note);
    AttemptDataConversion();
    // The note shows that the lower-case program was started, and the database is usable again
    // afterwards.
    QVERIFY(QFileInfo::exists(note));
    QVERIFY(trace().contains(QStringLiteral("--- Conversion Program Found")));
    // The database was closed for the program and is open again.
    QVERIFY(PldDatabaseConnected());
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 0);
}

// The conversion program says why it failed and ends with a code other than 0: the start
// stops with its words, the database stays closed and the backup taken before it stays.
void TestStartupChecks::aFailingConversionStopsTheStart()
{
    makeUnconverted();
    // The upper-case name without an extension is found too. The script writes its reason to
    // standard error and exits with 3.
    const QString program = m_programs->filePath(QStringLiteral("PLDCONVERT"));
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'pldconvert: the upgrade needs a newer server' >&2\nexit 3\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    QString message;
    try {
        AttemptDataConversion();
    } catch (const EPelidor &e) {
        message = e.message();
    }
    // The message names the program and the exit code first, then carries the script's standard
    // error on its own line, and ends with the backup folder.
    QVERIFY2(message.startsWith(QStringLiteral("The database was not converted: %1 ended with code 3.").arg(program)),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("\npldconvert: the upgrade needs a newer server\n")), qPrintable(message));
    const QStringList backups
        = QDir(ProgramDataPath + QStringLiteral("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.size(), 1);
    QVERIFY2(message.endsWith(
                 QStringLiteral("is kept in ") + ProgramDataPath + QStringLiteral("backups/") + backups.first()),
        qPrintable(message));
    // The backup holds its first volume under the PLDv2_Backup name inside the single timestamped
    // folder.
    QVERIFY(QFileInfo::exists(TUBackPro::VolumePath(
        ProgramDataPath + QStringLiteral("backups/") + backups.first(), QStringLiteral("PLDv2_Backup"), 1)));
    QVERIFY(!PldDatabaseConnected());
    QVERIFY(trace().contains(
        QStringLiteral("--- Conversion Program ended with code 3: pldconvert: the upgrade needs a newer server")));
}

// Version 1 had no sort keys: keys empty, lists indexed by the names as stored.
void TestStartupChecks::aConvertedFirstLayoutGetsItsSortKeysAtStart()
{
    exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (7, 'Ärger')"));
    // The trigger that keeps sort keys current has a different name and drop syntax in each
    // dialect. Dropping it together with nulling the keys rebuilds a version 1 layout.
    exec(m_database->isPostgres() ? QStringLiteral("DROP TRIGGER CUSTOMER_SORT_KEYS ON CUSTOMER")
                                  : QStringLiteral("DROP TRIGGER CUSTOMER_SORT_UPDATE"));
    exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_SORT = NULL"));
    exec(QStringLiteral(
        "UPDATE SYS_USE SET SYS_USE_KEY = 'SCHEMA VERSION 1' WHERE SYS_USE_KEY LIKE 'SCHEMA VERSION %'"));

    UpgradeConvertedLayout();
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), CurrentSchemaVersion);
    // The upgrade fills in sort keys from the stored names: 'Ärger' becomes 'arger'.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_SORT = 'arger'")), 1);
    exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = 'Ørn'"));
    // The trigger is back after the upgrade, so renaming to 'Ørn' updates the key to 'orn' without
    // another upgrade.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_SORT = 'orn'")), 1);

    // A database not yet converted is left to the conversion program.
    exec(QStringLiteral("DELETE FROM SYS_USE"));
    UpgradeConvertedLayout();
    // With SYS_USE empty the upgrade does nothing, and the version reads as 0.
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), 0);
}

// Version 3 stored balances as the floating-point arithmetic left them; the upgrade
// settles each to cents once and leaves whole cents and empty amounts alone.
void TestStartupChecks::theUpgradeSettlesStoredAmountsToCentsOnce()
{
    exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_BALANCE_OUTSTANDING) "
                        "VALUES (7, 'Residue', -1.7763568394002505e-15)"));
    exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_BALANCE_OUTSTANDING) "
                        "VALUES (8, 'Whole', 12.5)"));
    exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                        "PROJECT_BASE_RATE, PROJECT_BALANCE_OUTSTANDING, PROJECT_BALANCE_PAY) "
                        "VALUES (7, 1, 'Deer', 'Head', 'Alert', 149.999, -1.7763568394002505e-15, NULL)"));
    exec(QStringLiteral(
        "UPDATE SYS_USE SET SYS_USE_KEY = 'SCHEMA VERSION 3' WHERE SYS_USE_KEY LIKE 'SCHEMA VERSION %'"));

    UpgradeConvertedLayout();
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), CurrentSchemaVersion);
    // The tiny negative residue becomes 0, and 12.5 stays 12.5.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_BALANCE_OUTSTANDING = 0")), 1);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_BALANCE_OUTSTANDING = 12.5")), 1);
    // 149.999 is expected to become 149.99, and the NULL PROJECT_BALANCE_PAY stays NULL.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_BASE_RATE = 149.99 AND "
                                    "PROJECT_BALANCE_OUTSTANDING = 0 AND PROJECT_BALANCE_PAY IS NULL")),
        1);
    // Once: a current layout is not settled again.
    exec(QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = 1.005"));
    UpgradeConvertedLayout();
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_BASE_RATE = 1.005")), 1);
    QCOMPARE(SettleStoredAmounts(PldDatabase()), 1);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_BASE_RATE = 1")), 1);
}

// A layout of before the customer lists were kept per workstation gets the column; the
// rows of the one shared list belong to no workstation, so no screen lists them again.
void TestStartupChecks::theUpgradeKeepsCustomerListsPerWorkstation()
{
    // The workstation column is dropped and a row is added to the one shared list, marked version
    // 4.
    exec(QStringLiteral("ALTER TABLE TEMP_CUSTOMER DROP COLUMN WORKSTATION_KEY"));
    exec(QStringLiteral("INSERT INTO TEMP_CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (7, 'Shared')"));
    exec(QStringLiteral(
        "UPDATE SYS_USE SET SYS_USE_KEY = 'SCHEMA VERSION 4' WHERE SYS_USE_KEY LIKE 'SCHEMA VERSION %'"));

    UpgradeConvertedLayout();
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), CurrentSchemaVersion);
    // The row of the shared list keeps a NULL workstation, so it belongs to no workstation.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER WHERE WORKSTATION_KEY IS NULL")), 1);
}

void TestStartupChecks::anOlderLayoutIsUpgradedAfterABackup()
{
    // An older layout: no marker, no version, a table and a column missing, a customer kept.
    exec(QStringLiteral("DELETE FROM SYS_USE"));
    // Dropping the view and a column takes the database back to an old layout, and the real
    // conversion tool is copied in to convert it.
    exec(QStringLiteral("DROP TABLE APPLICATION_NOTES"));
    exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (7, 'Keeper')"));
    exec(QStringLiteral("DROP VIEW CUSTOMER_PROJECT_SELECTION_VIEW"));
    exec(QStringLiteral("ALTER TABLE CONTROL_GRAPHIC DROP COLUMN GRAPHIC_FILENAME"));
    QVERIFY(!PldDatabase()
                 .record(CatalogName(QStringLiteral("CONTROL_GRAPHIC"), m_database->dialect()))
                 .contains(QStringLiteral("GRAPHIC_FILENAME")));
    QVERIFY(QFile::copy(realConversionProgram(), m_programs->filePath(QStringLiteral("pldconvert"))));

    AttemptDataConversion();
    QVERIFY(PldDatabaseConnected());
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), CurrentSchemaVersion);
    // After conversion the CONVERTED marker is present, the missing table is recreated empty, and
    // the dropped column is back with no values. The kept customer survives.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM SYS_USE WHERE SYS_USE_KEY = 'CONVERTED'")), 1);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM APPLICATION_NOTES")), 0);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(GRAPHIC_FILENAME) FROM CONTROL_GRAPHIC")), 0);
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY = 'Keeper'")), 1);
    QVERIFY(viewColumns().contains(QStringLiteral("EXPAND_DATE1")));

    // The backup before the conversion holds the old layout and restores with common tools.
    const QStringList backups
        = QDir(ProgramDataPath + QStringLiteral("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.size(), 1);
    const QString volume = TUBackPro::VolumePath(
        ProgramDataPath + QStringLiteral("backups/") + backups.first(), QStringLiteral("PLDv2_Backup"), 1);
    QVERIFY(QFileInfo::exists(volume));
    QTemporaryDir unpacked;
    TUBackPro archive;
    // The archive is restored from the volume's folder into a fresh folder. Its comment marks it
    // as the backup taken before conversion.
    archive.BackupDestination = QFileInfo(volume).absolutePath();
    archive.RestoreTo = unpacked.path();
    QCOMPARE(archive.Restore(), int(BR_OK));
    QVERIFY(archive.RestoredComment().endsWith(QStringLiteral(" before conversion")));
    // The restored file depends on the dialect: a dump file for the Postgres dialect, the database
    // file otherwise.
    const QString inside = m_database->isPostgres() ? QStringLiteral("pelidor.dump") : QStringLiteral("pelidor.gdb");
    QVERIFY(QFileInfo::exists(unpacked.filePath(inside)));

    // Once converted, the next start leaves it alone.
    QFile::remove(m_programs->filePath(QStringLiteral("pldconvert")));
    AttemptDataConversion();
    QCOMPARE(QDir(ProgramDataPath + QStringLiteral("backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

void TestStartupChecks::aViewWithTheColumnIsLeftAlone()
{
    DetermineDatabaseMaintenance();
    // The column name is traced, then the check reports that nothing is needed, and no drop step
    // runs.
    QVERIFY(trace().contains(QStringLiteral("---EXPAND_DATE1")));
    QVERIFY(trace().contains(QStringLiteral("--- No SQL View maintenance required.")));
    QVERIFY(!trace().contains(QStringLiteral("--- --- Step 1) Drop SQL View")));
}

void TestStartupChecks::aViewWithoutTheColumnIsReplaced()
{
    exec(QStringLiteral("DROP VIEW CUSTOMER_PROJECT_SELECTION_VIEW"));
    // The replacement view has only two columns, and the project row carries an EXPAND_DATE1 value
    // for the rebuilt view to show.
    exec(QStringLiteral(
        "CREATE VIEW CUSTOMER_PROJECT_SELECTION_VIEW (CUSTOMER_KEY, PROJECT_KEY) AS "
        "SELECT C.CUSTOMER_KEY, P.PROJECT_KEY FROM CUSTOMER C JOIN PROJECT P ON C.CUSTOMER_KEY = P.CUSTOMER_KEY"));
    exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (1, 'Viewer')"));
    exec(QStringLiteral(
        "INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, EXPAND_DATE1) "
        "VALUES (1, 10, 'ELK', 'RUG', 'NONE', '2026-01-02')"));
    DetermineDatabaseMaintenance();
    const QStringList lines = trace();
    for (const char *line :
        {"--- Drop SQL View and re-create with EXPAND_DATE1 added.", "--- --- Step 1) Drop SQL View",
            "--- --- Step 2) Create SQL View", "--- --- Step 3) Grant access to SQL View"})
        QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
    // The rebuilt view has 13 columns, with EXPAND_DATE1 last, and shows the one project's date.
    QCOMPARE(viewColumns().size(), 13);
    QCOMPARE(viewColumns().last(), QStringLiteral("EXPAND_DATE1"));
    QCOMPARE(
        countOf(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_PROJECT_SELECTION_VIEW WHERE EXPAND_DATE1 IS NOT NULL")),
        1);
    // Readable by every database user: another connection reads it too.
    {
        // The second connection is opened under another user name. The query object lives in this
        // scope, so CloseDatabase runs only after it is gone.
        QSqlDatabase other = m_database->openSecondConnection(QStringLiteral("other_user"));
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("SELECT EXPAND_DATE1 FROM CUSTOMER_PROJECT_SELECTION_VIEW")));
        QVERIFY(query.next());
    }
    CloseDatabase(QStringLiteral("other_user"));
}

void TestStartupChecks::aMissingViewReachesTheHandler()
{
    exec(QStringLiteral("DROP VIEW CUSTOMER_PROJECT_SELECTION_VIEW"));
    // With the view missing, the check throws before it reaches any drop step.
    QVERIFY_THROWS_EXCEPTION(std::exception, DetermineDatabaseMaintenance());
    QVERIFY(!trace().contains(QStringLiteral("--- --- Step 1) Drop SQL View")));
    // A failed check keeps its name on the trace stack for the error handler.
    QCOMPARE(CurrentTraceName(), QStringLiteral("EVALUATEDBMAINTENANCE.DetermineDatabaseMaintenance"));
}

QTEST_GUILESS_MAIN(TestStartupChecks)
#include "tst_startup_checks.moc"
