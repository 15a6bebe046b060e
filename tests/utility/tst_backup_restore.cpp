// Backup and restore of a shop on a real database: every row and text table back exactly,
// a copy that stays consistent while another process writes, damaged archives refused
// with the data left as it was, and a restore killed at any moment leaving old or new
// data, never a mix.
#include "TestDatabase.h"

#include "ProgramRun.h"
#include "SmallDisk.h"
#include "VolumeDamage.h"

#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DatabaseDump.h"
#include "data/DatabaseSnapshot.h"
#include "data/FieldValue.h"
#include "platform/BackupArchive.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "utility/RestoreSwap.h"
#include "utility/ShopBackup.h"
#include "utility/ShopRestore.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

// QVERIFY and QCOMPARE return only from this helper, so a caller that must stop checks
// QTest::currentTestFailed, as fillShop does.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives a marker text instead of failing, so the comparison built on it
    // shows the difference.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Values are bound by position, in the order given.
void exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    QVERIFY2(query.prepare(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    QVERIFY2(query.exec(), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
}

// Every row of every table, each value by its column's kind, in a fixed order: what
// "the same data" means on either dialect. Fails the test when a table cannot be read.
void readContents(QSqlDatabase db, QStringList &rows)
{
    rows.clear();
    for (const TableDef &table : SchemaTables()) {
        const QString columns = table.columnNames().join(QStringLiteral(", "));
        QSqlQuery query(db);
        // Ordering by every column gives the same row order on either dialect, so row lists can be
        // compared whole.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(columns, table.name);
        QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < table.columns.size(); ++i) {
                // ToKind turns each raw value into its column kind, so a value stored differently
                // on each dialect compares as the same text.
                const QVariant value = ToKind(KindOfColumn(table.columns.at(i).kind), query.value(i));
                // Nulls get a marker so they differ from empty strings.
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            // Each row is prefixed with its table name so rows of different tables cannot match.
            rows << table.name + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
}

// Hashes of the data folder's plain files by name, the database file's own excepted
// (its bytes change with every opening; its rows are compared instead).
QMap<QString, QByteArray> textFiles()
{
    QMap<QString, QByteArray> hashes;
    // Hidden files are included so dot-named left-overs of cut-off saves show up.
    for (const QFileInfo &file : QDir(ProgramDataPath).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!IsDatabaseFileName(file.fileName()))
            hashes.insert(
                file.fileName(), QCryptographicHash::hash(readFile(file.filePath()), QCryptographicHash::Sha256));
    }
    return hashes;
}

// Unlike textFiles this includes the database file; it is used only with the program's connection
// closed, to prove a folder unchanged byte for byte.
QMap<QString, QByteArray> allFiles(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        hashes.insert(file.fileName(), QCryptographicHash::hash(readFile(file.filePath()), QCryptographicHash::Sha256));
    return hashes;
}

DatabaseSettings shopSettings()
{
    // Settings come from the ini file and the current ProgramDataPath, so the child process finds
    // the same database after SetDataFolder.
    return DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
}

// The child process of the consistency test: inserts numbered SYS_USE rows one by one,
// each in its own transaction, until it is stopped.
int runInserter(const QString &home)
{
    // The child is a separate process, so it sets the globals itself from the home path passed in
    // its environment.
    ProgramPath = home;
    SetDataFolder(home + QStringLiteral("DATA/"));
    QSqlDatabase db = OpenDatabase(shopSettings(), QStringLiteral("inserter"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES (?)"));
    for (int i = 1; i <= 1000000; ++i) {
        // Zero padding to seven digits makes text order equal number order, which the gap check
        // after the restore relies on: ROW0000009 sorts before ROW0000010.
        insert.addBindValue(QStringLiteral("ROW%1").arg(i, 7, 10, QLatin1Char('0')));
        if (!insert.exec())
            return 1;
        // The marker file appears after the 50th committed row, so the parent starts its backup
        // only once rows exist and more keep coming.
        if (i == 50)
            QFile(home + QStringLiteral("inserting")).open(QIODevice::WriteOnly);
    }
    return 0;
}

} // namespace

class TestBackupRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTripGivesBackEveryRowAndFile();
    void backupWhileAnotherProcessInserts();
    void damagedArchivesChangeNothing_data();
    void damagedArchivesChangeNothing();
    void aStagedFolderThatIsNotAShopIsRefused();
    void anArchiveOfTheOtherKindOfShopRestores();
    void cutOffRestoresSettleAtTheNextStart_data();
    void cutOffRestoresSettleAtTheNextStart();
    void restoreKilledAtAnyMoment();
    void aDatabaseCopyMustReachItsEnd_data();
    void aDatabaseCopyMustReachItsEnd();
    void leftOversOfCutOffSavesAreNeverArchived();
    void aFullTempFolderFailsTheBackup_data();
    void aFullTempFolderFailsTheBackup();

private:
    qint64 bytesToStage();
    void fillShop();
    void changeShop();
    void closeProgramConnection() { CloseDatabase(); }
    void reopenProgramConnection() { OpenDatabase(shopSettings()); }
    int backup(qint64 volumeSize = 0);
    int restore(QString *safetyCopy = nullptr);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_database;
    QString m_media;
};

// TestDatabase is built on the home, so the home comes first and cleanup releases them in reverse.
void TestBackupRestore::init()
{
    m_home = std::make_unique<TestHome>();
    m_database = std::make_unique<TestDatabase>(*m_home);
    m_media = m_home->path() + QStringLiteral("media");
}

void TestBackupRestore::cleanup()
{
    m_database.reset();
    m_home.reset();
}

void TestBackupRestore::fillShop()
{
    QSqlDatabase db = PldDatabase();
    // 40 customers, each with one user value, one project keyed key + 1000 and one payment. The
    // values carry apostrophes, quotes, non-ASCII letters, commas, leap-day dates and milliseconds
    // in the payment time keys.
    for (int key = 1; key <= 40; ++key) {
        exec(db,
            QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                           "CUSTOMER_P_CITY, CUSTOMER_ENTRY_DATE, CUSTOMER_BLOB, CUSTOMER_BALANCE_OUTSTANDING) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {key, QStringLiteral("O'Brien-%1").arg(key), QStringLiteral("Zoë \"Z\""),
                key % 3 ? QVariant(QStringLiteral("Ås, Noregur")) : QVariant(), QDate(2024, 2, 29).addDays(key),
                QStringLiteral("{\\rtf1 line one\\par line two}"), 0.1 + 0.2 * key});
        exec(db,
            QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY) "
                           "VALUES (?, ?, ?)"),
            {key, QStringLiteral("Boone & Crockett"), QStringLiteral("%1").arg(key * 7)});
        exec(db,
            QStringLiteral(
                "INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, EXPAND_DATE1) "
                "VALUES (?, ?, ?, ?, ?, ?)"),
            {key, key + 1000, QStringLiteral("WHITETAIL DEER"), QStringLiteral("SHOULDER"), QStringLiteral("ALERT"),
                QDate(2025, 12, 24)});
        exec(db,
            QStringLiteral(
                "INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_AMOUNT) "
                "VALUES (?, ?, ?, ?)"),
            {key, key + 1000, ToDatabase(QDateTime(QDate(2025, 3, 1), QTime(13, 45, 12, 345)).addSecs(key)), 123.4567});
        // A failed insert only marks the test failed, so the loop stops here instead of piling up
        // more failures.
        if (QTest::currentTestFailed())
            return;
    }
    exec(db, QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES (?, ?)"),
        {QStringLiteral("CUSTOMER"), 40});
    // Besides the database, a text table and its schema file, so the archive also has to carry
    // plain files.
    writeFile(ProgramDataPath + QStringLiteral("CUSTUSER.SCH"), "[CUSTUSER]\nFILETYPE=FIXED\nCHARSET=ASCII\n");
    writeFile(
        ProgramDataPath + QStringLiteral("CUSTUSER.TXT"), QByteArray("00000001Boone & Crockett   \n").repeated(300));
}

void TestBackupRestore::changeShop()
{
    QSqlDatabase db = PldDatabase();
    // Projects of customers 31 to 40 go before those customers, leaving 30.
    exec(db, QStringLiteral("DELETE FROM PROJECT WHERE CUSTOMER_KEY > 30"));
    exec(db, QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY > 30"));
    // Changes of every kind: an updated row, a new row, a rewritten text table and a new file. A
    // restore has to undo each of them.
    exec(db, QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = ? WHERE CUSTOMER_KEY = 2"),
        {QStringLiteral("changed")});
    exec(db, QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES (?)"), {QStringLiteral("NEW")});
    writeFile(ProgramDataPath + QStringLiteral("CUSTUSER.TXT"), "changed\n");
    writeFile(ProgramDataPath + QStringLiteral("EXTRA.TXT"), "a file made after the backup\n");
}

int TestBackupRestore::backup(qint64 volumeSize)
{
    TUBackPro archive;
    // damagedArchivesChangeNothing passes a small size so the archive spans several volumes.
    archive.VolumeSize = volumeSize;
    TShopBackup shopBackup(archive);
    const int code = shopBackup.Backup(m_media);
    // The code and detail are logged so a failed comparison shows the reason.
    if (code != BR_OK)
        qWarning("backup: %d %s", code, qPrintable(shopBackup.Detail()));
    return code;
}

int TestBackupRestore::restore(QString *safetyCopy)
{
    TUBackPro archive;
    TShopRestore shopRestore(archive);
    // Restore runs with the program's connection closed. The connection is reopened whatever the
    // code, so the test can read the data afterwards.
    closeProgramConnection();
    const int code = shopRestore.Restore(m_media);
    reopenProgramConnection();
    if (safetyCopy)
        *safetyCopy = shopRestore.SafetyCopy();
    return code;
}

void TestBackupRestore::roundTripGivesBackEveryRowAndFile()
{
    fillShop();
    QStringList before;
    readContents(PldDatabase(), before);
    const QMap<QString, QByteArray> filesBefore = textFiles();
    QCOMPARE(backup(), int(BR_OK));
    changeShop();
    QStringList changed;
    readContents(PldDatabase(), changed);
    // Proves changeShop changed the rows; otherwise the equality after the restore would prove
    // nothing.
    QVERIFY(changed != before);

    QString safetyCopy;
    QCOMPARE(restore(&safetyCopy), int(BR_OK));
    QStringList after;
    readContents(PldDatabase(), after);
    // Comparing sizes first gives a clearer message when rows are missing or extra.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after, before);
    QCOMPARE(textFiles(), filesBefore);
    // The data as it was just before the restore is kept beside the data folder.
    QVERIFY(safetyCopy.startsWith(m_home->path() + QStringLiteral("DATA.before-restore-")));
    QCOMPARE(readFile(safetyCopy + QStringLiteral("/EXTRA.TXT")), QByteArray("a file made after the backup\n"));
    QVERIFY(!QFileInfo::exists(RestoreStagingFolder()));
    // The integrity check runs only on SQLite shops.
    if (!m_database->isPostgres())
        QCOMPARE(IntegrityCheck(PldDatabase()), QStringLiteral("ok"));
}

void TestBackupRestore::backupWhileAnotherProcessInserts()
{
    QProcess inserter;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test executable starts itself again; main sees this variable and runs runInserter with
    // this home instead of the tests.
    environment.insert(QStringLiteral("PELIDOR_TEST_INSERTER"), m_home->path());
    inserter.setProcessEnvironment(environment);
    inserter.setProcessChannelMode(QProcess::ForwardedChannels);
    inserter.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(inserter.waitForStarted());
    // Waits up to 20 seconds for the marker written after the 50th row.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_home->path() + QStringLiteral("inserting")), 20000);
    const int code = backup();
    // The inserter is killed only after the backup returns, so it was writing throughout the
    // backup.
    inserter.kill();
    inserter.waitForFinished();
    QCOMPARE(code, int(BR_OK));

    QCOMPARE(restore(), int(BR_OK));
    if (!m_database->isPostgres())
        QCOMPARE(IntegrityCheck(PldDatabase()), QStringLiteral("ok"));
    QSqlQuery rows(PldDatabase());
    QVERIFY(rows.exec(
        QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE WHERE SYS_USE_KEY LIKE 'ROW%' ORDER BY SYS_USE_KEY")));
    int expected = 0;
    while (rows.next())
        QCOMPARE(rows.value(0).toString(), QStringLiteral("ROW%1").arg(++expected, 7, 10, QLatin1Char('0')));
    // At least the 50 rows committed before the marker must be there.
    QVERIFY2(expected >= 50, qPrintable(QString::number(expected)));
}

void TestBackupRestore::damagedArchivesChangeNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    QTest::newRow("last volume cut short") << "truncate" << int(BR_ArchiveReadError);
    QTest::newRow("a byte flipped in the middle") << "flip" << int(BR_ArchiveReadError);
    QTest::newRow("a volume missing") << "missing" << int(BR_ArchiveReadError);
    QTest::newRow("an archive of another program") << "foreign" << int(BR_NoValidHeader);
    QTest::newRow("no backup at all") << "none" << int(BR_NoFirstMedium);
}

void TestBackupRestore::damagedArchivesChangeNothing()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    fillShop();
    // 200000 random bytes make the archive large enough for 20000-byte volumes to give at least
    // three.
    QByteArray noise(200000, Qt::Uninitialized);
    for (char &c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    writeFile(ProgramDataPath + QStringLiteral("NOISE.BIN"), noise);
    QCOMPARE(backup(20000), int(BR_OK));
    const int volumes = QDir(m_media).entryList({QStringLiteral("PLDv2_Backup.*")}).size();
    QVERIFY(volumes >= 3);
    changeShop();
    const QString last = TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), volumes);
    // The middle volume is volumes / 2 + 1: 5 volumes give volume 3.
    const QString middle = TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), volumes / 2 + 1);
    if (damage == QLatin1String("truncate")) {
        QVERIFY(DamageVolume(last, VolumeDamage::CutShort));
    } else if (damage == QLatin1String("flip")) {
        QVERIFY(DamageVolume(middle, VolumeDamage::ByteFlipped));
    } else if (damage == QLatin1String("missing")) {
        QVERIFY(DamageVolume(middle, VolumeDamage::Missing));
    } else if (damage == QLatin1String("foreign")) {
        QDir(m_media).removeRecursively();
        QDir().mkpath(m_media);
        QProcess tar;
        tar.start(QStringLiteral("tar"),
            {QStringLiteral("czf"), TUBackPro::VolumePath(m_media, QStringLiteral("PLDv2_Backup"), 1),
                QStringLiteral("-C"), ProgramDataPath, QStringLiteral(".")});
        QVERIFY(tar.waitForFinished());
        QCOMPARE(tar.exitCode(), 0);
    } else {
        QDir(m_media).removeRecursively();
    }
    QStringList rowsBefore;
    readContents(PldDatabase(), rowsBefore);
    // With the connection closed, the database file is stable and can be hashed with the other
    // files, which must all be equal after the refused restore.
    closeProgramConnection();
    const QMap<QString, QByteArray> before = allFiles(ProgramDataPath);
    TUBackPro archive;
    TShopRestore shopRestore(archive);
    QCOMPARE(shopRestore.Restore(m_media), code);
    QCOMPARE(allFiles(ProgramDataPath), before);
    QVERIFY(!QFileInfo::exists(RestoreStagingFolder()));
    // A refused restore leaves no safety copy.
    QVERIFY(shopRestore.SafetyCopy().isEmpty());
    reopenProgramConnection();
    QStringList rowsAfter;
    readContents(PldDatabase(), rowsAfter);
    QCOMPARE(rowsAfter, rowsBefore);
}

void TestBackupRestore::aStagedFolderThatIsNotAShopIsRefused()
{
    // A well-formed archive of this program whose database is not a shop's.
    const QString other = m_home->path() + QStringLiteral("other");
    // A SQLite file with one unrelated table, archived by TUBackPro directly instead of through
    // TShopBackup.
    QDir().mkpath(other);
    {
        QSqlDatabase db = OpenNewSqliteDatabase(other + QStringLiteral("/pelidor.gdb"), QStringLiteral("other"));
        exec(db, QStringLiteral("CREATE TABLE SOMETHING (X INTEGER)"));
    }
    // The inner block ends first, so its QSqlDatabase handle is gone before the named connection
    // is closed.
    CloseDatabase(QStringLiteral("other"));
    TUBackPro archive;
    archive.BackupDestination = m_media;
    archive.IncludeNames = {other + QStringLiteral("/*.*")};
    QCOMPARE(archive.Backup(), int(BR_OK));
    closeProgramConnection();
    const QMap<QString, QByteArray> before = allFiles(ProgramDataPath);
    TUBackPro reading;
    TShopRestore shopRestore(reading);
    QCOMPARE(shopRestore.Restore(m_media), int(BR_NoValidHeader));
    QCOMPARE(allFiles(ProgramDataPath), before);
    reopenProgramConnection();
}

void TestBackupRestore::anArchiveOfTheOtherKindOfShopRestores()
{
    // The archive of a shop on the other dialect: an SQLite file for a server shop, the
    // portable copy of the tables for a shop with its SQLite file.
    const QString other = m_home->path() + QStringLiteral("other");
    QDir().mkpath(other);
    const QString file = other + QStringLiteral("/pelidor.gdb");
    {
        QSqlDatabase db = OpenNewSqliteDatabase(file, QStringLiteral("other"));
        CreateSchema(db);
        exec(db,
            QStringLiteral(
                "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_ENTRY_DATE) VALUES (?, ?, ?)"),
            {77, QStringLiteral("Elsewhere"), QDate(2026, 5, 17)});
        // For a SQLite test shop the archive holds only the portable copy, since the file is
        // removed below. A server shop's archive holds the SQLite file.
        if (!m_database->isPostgres()) {
            QFile dump(other + QStringLiteral("/pelidor.dump"));
            QVERIFY(dump.open(QIODevice::WriteOnly));
            WriteDatabaseDump(db, dump);
        }
    }
    CloseDatabase(QStringLiteral("other"));
    if (!m_database->isPostgres())
        QVERIFY(QFile::remove(file));
    writeFile(other + QStringLiteral("/NOTES.TXT"), "from the other shop\n");
    TUBackPro archive;
    archive.BackupDestination = m_media;
    archive.IncludeNames = {other + QStringLiteral("/*.*")};
    QCOMPARE(archive.Backup(), int(BR_OK));

    QCOMPARE(restore(), int(BR_OK));
    QSqlQuery customer(PldDatabase());
    QVERIFY(customer.exec(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY, CUSTOMER_ENTRY_DATE FROM CUSTOMER")));
    QVERIFY(customer.next());
    QCOMPARE(customer.value(0).toString(), QStringLiteral("Elsewhere"));
    // The date goes through ToKind because the raw column value has a different form on each
    // dialect.
    QCOMPARE(ToKind(TFieldKind::Date, customer.value(1)).toDate(), QDate(2026, 5, 17));
    QVERIFY(!customer.next());
    QCOMPARE(readFile(ProgramDataPath + QStringLiteral("NOTES.TXT")), QByteArray("from the other shop\n"));
    // After the restore the portable copy is not left in the data folder, and the SQLite file is
    // there only for a SQLite shop.
    QVERIFY(!QFileInfo::exists(ProgramDataPath + QStringLiteral("pelidor.dump")));
    QCOMPARE(QFileInfo::exists(ProgramDataPath + QStringLiteral("pelidor.gdb")), !m_database->isPostgres());
}

void TestBackupRestore::cutOffRestoresSettleAtTheNextStart_data()
{
    QTest::addColumn<QString>("cutAfter");
    QTest::addColumn<bool>("newData");
    QTest::newRow("while staging") << "staging" << false;
    QTest::newRow("after the journal") << "journal" << true;
    QTest::newRow("after moving the data aside") << "aside" << true;
    QTest::newRow("after moving the staged folder in") << "moved" << true;
}

void TestBackupRestore::cutOffRestoresSettleAtTheNextStart()
{
    QFETCH(QString, cutAfter);
    QFETCH(bool, newData);
    if (m_database->isPostgres())
        QSKIP("the folder states alone; a server shop's marker row is covered by the killed restore");
    closeProgramConnection();
    const QString data = QDir::cleanPath(ProgramDataPath);
    writeFile(ProgramDataPath + QStringLiteral("A.TXT"), "old");
    const QString staging = RestoreStagingFolder();
    QDir().mkpath(staging);
    writeFile(staging + QStringLiteral("/A.TXT"), "new");
    // The staged folder holds a database copy too, so either folder is a complete shop.
    QVERIFY(QFile::copy(ProgramDataPath + QStringLiteral("pelidor.gdb"), staging + QStringLiteral("/pelidor.gdb")));
    // The states a restore passes through, each as a crash would leave it.
    QString error;
    if (cutAfter != QLatin1String("staging"))
        QVERIFY(BeginRestoreSwap(QString(), &error));
    QString safetyCopy;
    QFile journal(m_home->path() + QStringLiteral("PLDv2_Restore.journal"));
    if (journal.open(QIODevice::ReadOnly))
        safetyCopy = QString::fromUtf8(journal.readLine().trimmed());
    journal.close();
    // These renames stand for a crash after moving the data aside, and after also moving the
    // staged folder in.
    if (cutAfter == QLatin1String("aside") || cutAfter == QLatin1String("moved"))
        QVERIFY(QDir().rename(data, safetyCopy));
    if (cutAfter == QLatin1String("moved"))
        QVERIFY(QDir().rename(staging, data));

    // Without a journal the old data must stay. With one, the new data must win, with the old kept
    // in the safety copy. Either way the staged folder and the journal must be gone.
    RecoverInterruptedRestore();
    QCOMPARE(readFile(ProgramDataPath + QStringLiteral("A.TXT")), newData ? QByteArray("new") : QByteArray("old"));
    QVERIFY(!QFileInfo::exists(staging));
    QVERIFY(!journal.exists());
    if (newData)
        QCOMPARE(readFile(safetyCopy + QStringLiteral("/A.TXT")), QByteArray("old"));
    reopenProgramConnection();
}

void TestBackupRestore::restoreKilledAtAnyMoment()
{
    // Two backups: the shop as it is ("old") and with a large text table ("new").
    fillShop();
    QStringList oldRows, newRows;
    readContents(PldDatabase(), oldRows);
    const QMap<QString, QByteArray> oldFiles = textFiles();
    const QString oldMedia = m_home->path() + QStringLiteral("old-media");
    m_media = oldMedia;
    QCOMPARE(backup(), int(BR_OK));
    changeShop();
    // An 8 MB random text table makes the new restore long enough for kills to land inside it.
    QByteArray big(8 * 1024 * 1024, Qt::Uninitialized);
    for (char &c : big)
        c = char(QRandomGenerator::global()->bounded(256));
    writeFile(ProgramDataPath + QStringLiteral("BIG.TXT"), big);
    readContents(PldDatabase(), newRows);
    const QMap<QString, QByteArray> newFiles = textFiles();
    const QString newMedia = m_home->path() + QStringLiteral("new-media");
    m_media = newMedia;
    QCOMPARE(backup(), int(BR_OK));
    closeProgramConnection();

    auto startRestore = [&](const QString &media) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // The program itself runs each restore in a separate process, so a SIGKILL can stop it at
        // any point.
        child->start(QStringLiteral(PELIDOR_EXE),
            {QStringLiteral("--home"), m_home->path(), QStringLiteral("--restore"), media});
        return child;
    };
    // How long a whole restore of the larger archive takes here, so the kills fall all
    // over it; then back to the old data.
    QElapsedTimer timer;
    timer.start();
    auto whole = startRestore(newMedia);
    QVERIFY(whole->waitForFinished(60000));
    QCOMPARE(whole->exitCode(), 0);
    // The measured time is at least 50 ms, so the sleeps below are not all close to zero.
    const qint64 duration = qMax<qint64>(timer.elapsed(), 50);
    auto back = startRestore(oldMedia);
    QVERIFY(back->waitForFinished(60000));
    QCOMPARE(back->exitCode(), 0);

    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 16; ++round) {
        // Rounds alternate targets so each restore switches the data: even rounds to new, odd
        // rounds to old.
        const bool wantNew = round % 2 == 0;
        auto child = startRestore(wantNew ? newMedia : oldMedia);
        QVERIFY(child->waitForStarted());
        // From the very start to past the end, so some rounds finish.
        QThread::msleep(quint64(duration * (round + 1) / 12));
        ::kill(pid_t(child->processId()), SIGKILL);
        child->waitForFinished();

        // The next start settles whatever the kill left.
        RecoverInterruptedRestore();
        reopenProgramConnection();
        QStringList rows;
        readContents(PldDatabase(), rows);
        const QMap<QString, QByteArray> files = textFiles();
        closeProgramConnection();
        // Rows and text files must both match the same side; old rows with new files count as a
        // mix.
        const bool isOld = rows == oldRows && files == oldFiles;
        const bool isNew = rows == newRows && files == newFiles;
        QVERIFY2(isOld || isNew, qPrintable(QStringLiteral("round %1 left a mix").arg(round)));
        sawOld += isOld;
        sawNew += isNew;
    }
    // The counts are only reported; the test does not require both outcomes to appear.
    qInfo("killed restores left the old data %d times and the new data %d times", sawOld, sawNew);
    reopenProgramConnection();
}

void TestBackupRestore::aDatabaseCopyMustReachItsEnd_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("whole") << "none" << QString();
    QTest::newRow("cut after a whole line") << "last line" << "it has no end line, so it was cut short";
    QTest::newRow("cut inside a line") << "inside" << "The database copy is damaged";
    // fillShop's 40 customers minus the one removed row.
    QTest::newRow("a row missing") << "row" << "has 39 rows where its end line says 40";
    QTest::newRow("an earlier version's copy") << "earlier" << "made by an earlier version";
}

// The portable copy of the tables ends in a line with every table's row count. A copy
// cut anywhere, or one without that line, is refused by the check, by the load and by a
// restore, and the shop stays as it was.
void TestBackupRestore::aDatabaseCopyMustReachItsEnd()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    fillShop();
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    WriteDatabaseDump(PldDatabase(), whole);
    // Splitting on newlines leaves an empty last element when the text ends with a newline; it is
    // removed and checked.
    QList<QByteArray> lines = whole.data().split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // every line ends
    // The end line is JSON holding the row count of each table.
    QVERIFY(lines.last().startsWith("{\"end\":\"pelidor-dump\",\"rows\":{"));
    QVERIFY(lines.last().contains("\"CUSTOMER\":40"));
    if (damage == QLatin1String("last line")) {
        lines.removeLast();
    } else if (damage == QLatin1String("inside")) {
        // Five bytes are cut from the end line, and the final newline is left off below, so the
        // copy stops inside a line.
        lines.last().chop(5);
    } else if (damage == QLatin1String("row")) {
        qsizetype customers = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The line ending in the CUSTOMER table name opens that table; removing the next line
            // drops one customer row, leaving 39.
            if (lines.at(i).endsWith("\"table\":\"CUSTOMER\"}"))
                customers = i;
        }
        QVERIFY(customers > 0);
        lines.removeAt(customers + 1);
    } else if (damage == QLatin1String("earlier")) {
        lines.removeLast();
        // The end line is dropped and the first line's version is set to 1.
        lines.first().replace("\"version\":2", "\"version\":1");
    }
    // Only the cut-inside case lacks the final newline.
    const QByteArray copy = lines.join('\n') + (damage == QLatin1String("inside") ? "" : "\n");
    QBuffer reading;
    reading.setData(copy);
    reading.open(QIODevice::ReadOnly);
    const QString problem = CheckDatabaseDump(reading);
    // With no reason the whole copy must pass the check, and the test ends there.
    QVERIFY2(reason.isEmpty() ? problem.isEmpty() : problem.contains(reason), qPrintable(problem));
    if (reason.isEmpty())
        return;

    // An archive holding it, as a backup of another shop would.
    const QString other = m_home->path() + QStringLiteral("other");
    QDir().mkpath(other);
    writeFile(other + QStringLiteral("/pelidor.dump"), copy);
    TUBackPro archive;
    archive.BackupDestination = m_media;
    archive.IncludeNames = {other + QStringLiteral("/*.*")};
    QCOMPARE(archive.Backup(), int(BR_OK));
    QStringList before;
    readContents(PldDatabase(), before);
    closeProgramConnection();
    const QMap<QString, QByteArray> filesBefore = allFiles(ProgramDataPath);
    TUBackPro reading2;
    TShopRestore shopRestore(reading2);
    // A restore of an archive holding the broken copy is refused, and its detail gives the same
    // reason as the check.
    QCOMPARE(shopRestore.Restore(m_media), int(BR_NoValidHeader));
    QVERIFY2(shopRestore.Detail().contains(reason), qPrintable(shopRestore.Detail()));
    QCOMPARE(allFiles(ProgramDataPath), filesBefore);
    reopenProgramConnection();
    QStringList after;
    readContents(PldDatabase(), after);
    QCOMPARE(after, before);

    reading.seek(0);
    // Loading the copy directly throws EPelidor, and the rows stay as they were.
    QVERIFY_THROWS_EXCEPTION(EPelidor, LoadDatabaseDump(PldDatabase(), reading));
    readContents(PldDatabase(), after);
    QCOMPARE(after, before);
}

// A save killed half way leaves its temporary file; a backup never carries it, and the
// next start removes it (one younger than a minute may be another run's save).
void TestBackupRestore::leftOversOfCutOffSavesAreNeverArchived()
{
    fillShop();
    const QStringList leftOvers {
        QStringLiteral(".CUSTUSERTABLE.TXT.saving-k1ll3d"), QStringLiteral("CUSTUSER.TXT.Ab12Cd")};
    // Two left-overs an hour old, and a younger save still under way.
    const auto leaveLeftOvers = [&] {
        for (const QString &name : leftOvers) {
            writeFile(ProgramDataPath + name, "half a table");
            QFile file(ProgramDataPath + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Backdated an hour, so the next start treats these as abandoned.
            QVERIFY(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // Not backdated, so it is under a minute old and counts as another run's save.
        writeFile(ProgramDataPath + QStringLiteral(".PROJUSERTABLE.TXT.saving-young1"), "a save in progress");
    };
    leaveLeftOvers();
    QCOMPARE(backup(), int(BR_OK));
    QCOMPARE(restore(), int(BR_OK));
    QMap<QString, QByteArray> restored = textFiles();
    // None of the three left-overs comes back with the restore, while the real text table does.
    for (const QString &name : leftOvers + QStringList {QStringLiteral(".PROJUSERTABLE.TXT.saving-young1")})
        QVERIFY2(!restored.contains(name), qPrintable(name));
    QVERIFY(restored.contains(QStringLiteral("CUSTUSER.TXT")));

    leaveLeftOvers();
    closeProgramConnection();
    // A headless program run with --backup. Its start must remove the hour-old left-overs but keep
    // the young save.
    const ProgramRun run = RunProgramHeadless(
        {QStringLiteral("--home"), m_home->path(), QStringLiteral("--backup"), m_home->path() + QStringLiteral("m2")});
    reopenProgramConnection();
    QCOMPARE(run.exitCode, 0);
    for (const QString &name : leftOvers)
        QVERIFY2(!QFileInfo::exists(ProgramDataPath + name), qPrintable(name));
    QVERIFY(QFileInfo::exists(ProgramDataPath + QStringLiteral(".PROJUSERTABLE.TXT.saving-young1")));
}

// What a backup writes into the temporary folder: the text tables' copies and the
// database's copy (the SQLite snapshot, or the portable copy of a server's tables).
qint64 TestBackupRestore::bytesToStage()
{
    qint64 bytes = 0;
    // The database file is left out here; its copy is measured separately below.
    for (const QFileInfo &file : QDir(ProgramDataPath).entryInfoList(QDir::Files)) {
        if (!IsDatabaseFileName(file.fileName()))
            bytes += file.size();
    }
    if (m_database->isPostgres()) {
        QBuffer dump;
        dump.open(QIODevice::WriteOnly);
        WriteDatabaseDump(PldDatabase(), dump);
        return bytes + dump.size();
    }
    const QString snapshot = m_home->path() + QStringLiteral("measure.gdb");
    // A snapshot is made only to measure its size, then removed.
    SnapshotSqliteDatabase(PldDatabase(), snapshot);
    bytes += QFileInfo(snapshot).size();
    QFile::remove(snapshot);
    return bytes;
}

void TestBackupRestore::aFullTempFolderFailsTheBackup_data()
{
    QTest::addColumn<qint64>("shortBy");
    QTest::newRow("room to spare") << qint64(-65536);
    QTest::newRow("4 KB short: the copy's last 16 KB") << qint64(4096);
    QTest::newRow("8 KB short") << qint64(8192);
    QTest::newRow("12 KB short") << qint64(12288);
    QTest::newRow("16 KB short") << qint64(16384);
    QTest::newRow("64 KB short") << qint64(65536);
}

// The temporary folder on a small disk filled so far that the database's copy (the last
// file staged) does not fit by so many bytes: the backup either completes and restores
// the shop, or says the disk is full and leaves the earlier backup as it was.
void TestBackupRestore::aFullTempFolderFailsTheBackup()
{
    QFETCH(qint64, shortBy);
    fillShop();
    QCOMPARE(backup(), int(BR_OK));
    const QMap<QString, QByteArray> earlierArchive = allFiles(m_media);
    QStringList earlierRows;
    readContents(PldDatabase(), earlierRows);
    changeShop();
    QStringList changedRows;
    readContents(PldDatabase(), changedRows);
    const qint64 needed = bytesToStage();
    // The disk gets the needed size in KB plus 256 KB; without a mounted disk the row is skipped.
    SmallDisk disk(int(needed / 1024) + 256);
    if (!disk.Mounted())
        QSKIP(qPrintable(disk.Reason()));
    const QString temp = ProgramTempPath;
    ProgramTempPath = disk.Path() + QLatin1Char('/');
    // Leaves needed - shortBy bytes free. A negative shortBy leaves more than needed: -65536
    // leaves 64 KB to spare.
    QVERIFY(disk.LeaveFree(qMax<qint64>(0, needed - shortBy)));
    const int code = backup();
    ProgramTempPath = temp;
    // Success or failure, the staged files are gone and only the filler remains.
    QCOMPARE(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("filler")});
    if (shortBy > 0) {
        QCOMPARE(code, int(BR_DiskFull));
        // A failed backup leaves the earlier archive byte for byte.
        QCOMPARE(allFiles(m_media), earlierArchive);
    } else {
        QCOMPARE(code, int(BR_OK));
    }
    QCOMPARE(restore(), int(BR_OK));
    QStringList rows;
    readContents(PldDatabase(), rows);
    // After a failed backup the restore gives back the earlier rows; after a successful one, the
    // changed rows.
    QVERIFY(rows == (shortBy > 0 ? earlierRows : changedRows));
}

int main(int argc, char **argv)
{
    // Child mode is checked before any test runs, so the inserter process never enters QTest.
    if (qEnvironmentVariableIsSet("PELIDOR_TEST_INSERTER")) {
        QCoreApplication app(argc, argv);
        return runInserter(qEnvironmentVariable("PELIDOR_TEST_INSERTER"));
    }
    QCoreApplication app(argc, argv);
    TestBackupRestore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup_restore.moc"
