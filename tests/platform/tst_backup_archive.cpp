// The backup-archive component on real files: round trips in one and in many volumes,
// archives common tools read, read-back verification, damaged and foreign archives,
// the prompts and their answers, and the texts of the result codes.
#include "VolumeDamage.h"

#include "platform/BackupArchive.h"
#include "platform/BackupSetSwitch.h"
#include "platform/Sha256.h"
#include "platform/BackupStatusTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// QVERIFY and QCOMPARE inside a void helper return only from the helper, but the failure is still
// recorded for the running test. Comparing the written count with the size makes a short write
// fail too.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

// A missing file reads as the marker "<missing>", not as empty bytes, so a file that was never
// restored cannot compare equal to the empty EMPTY.TXT of the source.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The same seed always gives the same bytes, so volume counts stay the same from run to run.
// Random bytes hardly compress, so the archive is about as large as the data.
QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(random.bounded(256));
    return data;
}

// Hash of every plain file of a folder, by name: what "unchanged" means for a folder.
QMap<QString, QByteArray> folderHashes(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    // Only plain files are listed, so the "backups" subfolder drops out by itself. Hidden files
    // are listed, so ".hidden" shows up and callers must remove it when they want the backed-up
    // set.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        hashes.insert(file.fileName(), QCryptographicHash::hash(readFile(file.filePath()), QCryptographicHash::Sha256));
    return hashes;
}

void copyFiles(const QString &from, const QString &to)
{
    // Emptying the target first matters when restoring the old media before each kill: leftovers
    // of the previous killed run must not survive into the next one.
    QDir(to).removeRecursively();
    QVERIFY(QDir().mkpath(to));
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        QVERIFY(QFile::copy(file.filePath(), QDir(to).filePath(file.fileName())));
}

QString volume(const QString &folder, int number)
{
    // Every test uses the same base name, so volume number n of any folder is found the same way
    // the archive code finds it.
    return TUBackPro::VolumePath(folder, QStringLiteral("PLDv2_Backup"), number);
}

} // namespace

// init and cleanup give each test function, and each data row, its own temporary tree, so no test
// sees volumes left by another.
class TestBackupArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void commonToolsReadTheJoinedVolumes();
    void aBackupReplacesOnlyItsOwnVolumes();
    void verificationFindsAVolumeChangedWhileWriting();
    void aKilledBackupLeavesOneWholeSet_data();
    void aKilledBackupLeavesOneWholeSet();
    void damagedArchivesAreRefused_data();
    void damagedArchivesAreRefused();
    void foreignArchivesAreRefused_data();
    void foreignArchivesAreRefused();
    void promptsAndTheirAnswers();
    void cancelFromTheStatisticStops();
    void eventsCarryTheirData();
    void compressionOfAFinishedBackup();
    void returnCodeMessages_data();
    void returnCodeMessages();
    void formatByteCount_data();
    void formatByteCount();
    void statusTexts_data();
    void statusTexts();
    void sha256GivesTheStandardDigest_data();
    void sha256GivesTheStandardDigest();

private:
    TUBackPro backupOf(const QString &folder);
    TUBackPro restoreInto(const QString &folder);
    void makeBackup(qint64 volumeSize);
    QMap<QString, QByteArray> sourceHashes();
    QStringList backupSteps();
    void killBackupAt(const QString &step);

    // Held by pointer so cleanup can delete the directory between tests by resetting it.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_source, m_destination, m_target;
};

void TestBackupArchive::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_source = m_root->filePath(QStringLiteral("DATA"));
    m_destination = m_root->filePath(QStringLiteral("media"));
    m_target = m_root->filePath(QStringLiteral("restored"));
    QDir().mkpath(m_source);
    // Four files are meant to be backed up: 300000 random bytes, 500 copies of an 18-byte text
    // (9000 bytes), a 26-byte schema and an empty file. The hidden file and the subfolder are
    // expected to be left out.
    writeFile(m_source + QStringLiteral("/pelidor.gdb"), noise(300000, 1));
    writeFile(m_source + QStringLiteral("/PAYMENTS.TXT"), QByteArray("line one\nline two\n").repeated(500));
    writeFile(m_source + QStringLiteral("/PAYMENTS.SCH"), "[PAYMENTS]\nFILETYPE=FIXED\n");
    writeFile(m_source + QStringLiteral("/EMPTY.TXT"), QByteArray());
    writeFile(m_source + QStringLiteral("/.hidden"), "not backed up");
    QDir(m_source).mkpath(QStringLiteral("backups"));
    writeFile(m_source + QStringLiteral("/backups/old.txt"), "not backed up either");
}

void TestBackupArchive::cleanup()
{
    m_root.reset();
}

// The pattern covers only the folder's own files. The comment is read back by roundTrip and looked
// for in commonToolsReadTheJoinedVolumes.
TUBackPro TestBackupArchive::backupOf(const QString &folder)
{
    TUBackPro backup;
    backup.BackupDestination = m_destination;
    backup.Comment = QStringLiteral("Pelidor v2 full backup 12/16/2026 18:00:00");
    backup.IncludeNames = {folder + QStringLiteral("/*.*")};
    return backup;
}

// The tests compare the target's top-level files by name with the source's, so the restore has to
// put each file straight into the given folder.
TUBackPro TestBackupArchive::restoreInto(const QString &folder)
{
    TUBackPro restore;
    restore.BackupDestination = m_destination;
    restore.RestoreTo = folder;
    restore.NoFileCRCs = false;
    restore.RedirectRestore = true;
    restore.FlatRestore = true;
    return restore;
}

// A volume size of 0 gives a single volume, as the first roundTrip row shows.
void TestBackupArchive::makeBackup(qint64 volumeSize)
{
    TUBackPro backup = backupOf(m_source);
    backup.VolumeSize = volumeSize;
    QCOMPARE(backup.Backup(), int(BR_OK));
}

// Because the 300000 random bytes barely compress, 100 kB volumes come out as exactly four.
void TestBackupArchive::roundTrip_data()
{
    QTest::addColumn<qint64>("volumeSize");
    QTest::addColumn<int>("volumes");
    QTest::newRow("one volume") << qint64(0) << 1;
    QTest::newRow("100 kB volumes") << qint64(100000) << 4;
}

void TestBackupArchive::roundTrip()
{
    QFETCH(qint64, volumeSize);
    QFETCH(int, volumes);
    makeBackup(volumeSize);
    // Each expected volume must exist, and the next number must not, so the set is exactly as long
    // as expected.
    for (int number = 1; number <= volumes; ++number)
        QVERIFY2(QFile::exists(volume(m_destination, number)), qPrintable(volume(m_destination, number)));
    QVERIFY(!QFile::exists(volume(m_destination, volumes + 1)));
    // Nothing but the volumes is left at the destination.
    QCOMPARE(QDir(m_destination).entryList(QDir::Files | QDir::Hidden).size(), volumes);

    TUBackPro restore = restoreInto(m_target);
    QCOMPARE(restore.Restore(), int(BR_OK));
    // The restore must give back every backed-up file bit for bit, and nothing else, the hidden
    // file being left out.
    QMap<QString, QByteArray> expected = folderHashes(m_source);
    expected.remove(QStringLiteral(".hidden"));
    QCOMPARE(folderHashes(m_target), expected);
    QCOMPARE(restore.RestoredComment(), QStringLiteral("Pelidor v2 full backup 12/16/2026 18:00:00"));
}

void TestBackupArchive::commonToolsReadTheJoinedVolumes()
{
    // Four volumes, so the test shows that the split points fall inside one continuous compressed
    // tar stream.
    makeBackup(100000);
    QDir().mkpath(m_target);
    QProcess shell;
    shell.setWorkingDirectory(m_target);
    // The shell sorts the glob, so the numbered volumes are joined in order. Anything on stderr,
    // such as a trailing-garbage warning from tar, fails the test.
    shell.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("cat '%1'/PLDv2_Backup.* | tar xzf -").arg(m_destination)});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(readFile(m_target + QStringLiteral("/pelidor.gdb")), readFile(m_source + QStringLiteral("/pelidor.gdb")));
    QCOMPARE(
        readFile(m_target + QStringLiteral("/PAYMENTS.TXT")), readFile(m_source + QStringLiteral("/PAYMENTS.TXT")));
    // Besides the data files, the archive carries a text member holding the backup comment.
    QVERIFY(readFile(m_target + QStringLiteral("/PLDv2_Backup.txt")).contains("Pelidor v2 full backup"));
}

void TestBackupArchive::aBackupReplacesOnlyItsOwnVolumes()
{
    // The first backup writes four volumes. Shrinking the database makes the second one write one,
    // so volumes 2 to 4 become stale.
    makeBackup(100000); // four volumes
    writeFile(m_destination + QStringLiteral("/holiday.jpg"), "a user's own file");
    // A file that shares the base name but is no numbered volume must be left alone, like the
    // user's own file.
    writeFile(m_destination + QStringLiteral("/PLDv2_Backup.notes"), "not a volume");
    QFile::remove(m_source + QStringLiteral("/pelidor.gdb"));
    writeFile(m_source + QStringLiteral("/pelidor.gdb"), "small now");
    makeBackup(100000); // one volume
    QVERIFY(QFile::exists(volume(m_destination, 1)));
    QVERIFY(!QFile::exists(volume(m_destination, 2)));
    QVERIFY(!QFile::exists(volume(m_destination, 4)));
    QCOMPARE(readFile(m_destination + QStringLiteral("/holiday.jpg")), QByteArray("a user's own file"));
    QCOMPARE(readFile(m_destination + QStringLiteral("/PLDv2_Backup.notes")), QByteArray("not a volume"));
    TUBackPro restore = restoreInto(m_target);
    QCOMPARE(restore.Restore(), int(BR_OK));
    QCOMPARE(readFile(m_target + QStringLiteral("/pelidor.gdb")), QByteArray("small now"));
}

void TestBackupArchive::verificationFindsAVolumeChangedWhileWriting()
{
    // This single-volume set is the earlier backup that must survive the failed one.
    makeBackup(0);
    const QByteArray earlier = readFile(volume(m_destination, 1));
    TUBackPro backup = backupOf(m_source);
    backup.VolumeSize = 50000;
    bool spoiled = false;
    // Once a first volume is finished, a fault of the medium changes one byte of it.
    backup.OnStatistic = [&](const TBackupStatistic &, bool &) {
        // Volumes are first written under hidden ".part" names. Part 002 appearing means part 001
        // is complete, so the damage lands after writing and before read-back.
        const QString first = m_destination + QStringLiteral("/.PLDv2_Backup.001.part");
        // The flag keeps the damage to one byte, however many statistics follow.
        if (spoiled || !QFile::exists(m_destination + QStringLiteral("/.PLDv2_Backup.002.part")))
            return;
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(20000);
        const char c = file.read(1).at(0);
        file.seek(20000);
        // XOR with 0x20 changes exactly one bit, so the byte differs whatever it was.
        file.write(QByteArray(1, char(c ^ 0x20)));
        spoiled = true;
    };
    QCOMPARE(backup.Backup(), int(BR_VerifyError));
    QVERIFY(spoiled);
    // The earlier backup is still there, and no passing volume is left behind.
    QCOMPARE(readFile(volume(m_destination, 1)), earlier);
    // One file means the part volumes were all removed and only the earlier volume is left.
    QCOMPARE(QDir(m_destination).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// What a correct restore of the source gives: every plain file but the hidden one.
QMap<QString, QByteArray> TestBackupArchive::sourceHashes()
{
    QMap<QString, QByteArray> hashes = folderHashes(m_source);
    hashes.remove(QStringLiteral(".hidden"));
    return hashes;
}

// The points where a backup of the source into 100 kB volumes writes or renames.
QStringList TestBackupArchive::backupSteps()
{
    QStringList steps;
    // The hook lambda captures the local list by reference, so it must be cleared before
    // returning, or later backups would write through a dangling reference.
    SetBackupStepHook([&](const QString &step) { steps << step; });
    TUBackPro backup = backupOf(m_source);
    backup.VolumeSize = 100000;
    const int code = backup.Backup();
    SetBackupStepHook({});
    // An empty list on failure makes the caller's checks for the journal steps fail instead of
    // looping over a partial run.
    if (code != BR_OK)
        return {};
    return steps;
}

// Runs the backup in a child process that dies at `step`, as a killed program would.
void TestBackupArchive::killBackupAt(const QString &step)
{
    // The child shares the test's paths and temporary tree. Dying by _exit skips destructors, so
    // the child's copy of the QTemporaryDir never deletes the tree the parent still needs.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Exit status 0 means the step was reached and the process died there. Status 3 means the
        // backup ran to its end without reaching it.
        SetBackupStepHook([&](const QString &reached) {
            if (reached == step)
                ::_exit(0);
        });
        TUBackPro backup = backupOf(m_source);
        backup.VolumeSize = 100000;
        backup.Backup();
        ::_exit(3); // the step was never reached
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Any other status, a crash included, fails with the step's name.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(step + QStringLiteral(" was not reached")));
}

void TestBackupArchive::aKilledBackupLeavesOneWholeSet_data()
{
    // The old set has four volumes. A 100000-byte database gives fewer, a 600000-byte one more, so
    // both cleaning up extra old volumes and adding new ones are covered.
    QTest::addColumn<int>("newSize");
    QTest::newRow("the new set has fewer volumes") << 100000;
    QTest::newRow("the new set has more volumes") << 600000;
}

// A backup killed at any point where it writes or renames leaves one complete set, old
// or new: a restore reads it whole, and the next backup starts clean.
void TestBackupArchive::aKilledBackupLeavesOneWholeSet()
{
    QFETCH(int, newSize);
    makeBackup(100000);
    const QString oldMedia = m_root->filePath(QStringLiteral("old-media"));
    // A copy of the finished old set, put back before each kill so every run starts from the same
    // media.
    copyFiles(m_destination, oldMedia);
    const QMap<QString, QByteArray> oldHashes = sourceHashes();
    writeFile(m_source + QStringLiteral("/pelidor.gdb"), noise(newSize, 2));
    const QMap<QString, QByteArray> newHashes = sourceHashes();

    // This full run leaves the new set at the destination, but the loop restores the old media
    // before each kill anyway.
    const QStringList steps = backupSteps();
    QVERIFY(steps.contains(QStringLiteral("journal saved")));
    QVERIFY(steps.contains(QStringLiteral("journal removed")));
    int sawOld = 0, sawNew = 0;
    for (const QString &step : steps) {
        copyFiles(oldMedia, m_destination);
        killBackupAt(step);
        QDir(m_target).removeRecursively();
        TUBackPro restore = restoreInto(m_target);
        QCOMPARE(restore.Restore(), int(BR_OK));
        const QMap<QString, QByteArray> restored = folderHashes(m_target);
        // Every kill point must restore either all old files or all new ones, never some of each.
        QVERIFY2(restored == oldHashes || restored == newHashes, qPrintable(step + QStringLiteral(" left a mix")));
        (restored == oldHashes ? sawOld : sawNew) += 1;
        // The next backup finishes or drops what the killed one left, and leaves only its set.
        makeBackup(100000);
        const QStringList left = QDir(m_destination).entryList(QDir::Files | QDir::Hidden);
        // Hidden leftovers such as part volumes and the journal carry a dot before the base name.
        // None may remain once the next backup is done.
        QVERIFY2(left.filter(QLatin1Char('.') + QStringLiteral("PLDv2_Backup")).isEmpty(), qPrintable(left.join(' ')));
    }
    // Both outcomes must occur: early kill points keep the old set and later ones switch to the
    // new set, so the switch happens partway through the steps.
    QVERIFY(sawOld > 0 && sawNew > 0);
    qInfo("killed backups left the old set %d times and the new set %d times", sawOld, sawNew);
}

void TestBackupArchive::damagedArchivesAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    // Cutting or flipping a byte and losing a middle volume all count as read errors. Only losing
    // the first volume gets its own code.
    QTest::newRow("last volume cut short") << "truncate" << int(BR_ArchiveReadError);
    QTest::newRow("a byte flipped in the middle") << "flip" << int(BR_ArchiveReadError);
    QTest::newRow("a middle volume missing") << "missing" << int(BR_ArchiveReadError);
    QTest::newRow("no first volume") << "nofirst" << int(BR_NoFirstMedium);
}

void TestBackupArchive::damagedArchivesAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    makeBackup(100000);
    // The last of the four volumes is cut, a middle one has a byte flipped, the third goes missing
    // or, in the last case, the first.
    if (damage == QLatin1String("truncate"))
        QVERIFY(DamageVolume(volume(m_destination, 4), VolumeDamage::CutShort));
    else if (damage == QLatin1String("flip"))
        QVERIFY(DamageVolume(volume(m_destination, 2), VolumeDamage::ByteFlipped));
    else if (damage == QLatin1String("missing"))
        QVERIFY(DamageVolume(volume(m_destination, 3), VolumeDamage::Missing));
    else
        QVERIFY(DamageVolume(volume(m_destination, 1), VolumeDamage::Missing));
    TUBackPro restore = restoreInto(m_target);
    QCOMPARE(restore.Restore(), code);
    // A refused archive yields no comment, so none is read from a set that fails.
    QVERIFY(restore.RestoredComment().isEmpty());
}

void TestBackupArchive::foreignArchivesAreRefused_data()
{
    QTest::addColumn<QString>("command");
    // %1 is the first volume's path and %2 the source folder.
    QTest::newRow("a tar.gz of other files") << "tar czf '%1' -C '%2' PAYMENTS.TXT PAYMENTS.SCH";
    // zip appends ".zip" to its output name, so the archive is made under that name and then moved
    // to the volume's name.
    QTest::newRow("a zip file") << "cd '%2' && zip -q '%1.zip' PAYMENTS.TXT && mv '%1.zip' '%1'";
    QTest::newRow("plain text") << "cp '%2/PAYMENTS.TXT' '%1'";
    // The source folder is named only in a shell comment, so the command still holds both markers
    // that arg fills.
    QTest::newRow("an empty file") << ": > '%1' # nothing from %2";
}

void TestBackupArchive::foreignArchivesAreRefused()
{
    QFETCH(QString, command);
    QDir().mkpath(m_destination);
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command.arg(volume(m_destination, 1), m_source)});
    QVERIFY(shell.waitForFinished(30000));
    // Any nonzero exit is taken to mean a missing tool, and the row is skipped rather than failed.
    if (shell.exitCode() != 0)
        QSKIP(qPrintable(QStringLiteral("tool missing: ") + QString::fromLocal8Bit(shell.readAllStandardError())));
    TUBackPro restore = restoreInto(m_target);
    QCOMPARE(restore.Restore(), int(BR_NoValidHeader));
}

void TestBackupArchive::promptsAndTheirAnswers()
{
    // A backup asks for disk 1 once on a fixed folder, however many volumes it writes.
    QList<int> asked;
    TUBackPro backup = backupOf(m_source);
    backup.VolumeSize = 100000;
    // The answer is left untouched, and that lets the backup go on.
    backup.OnNextDisk = [&](int disk, TReaction &) { asked << disk; };
    QCOMPARE(backup.Backup(), int(BR_OK));
    QCOMPARE(asked, QList<int> {1});

    // Cancel at disk 1 ends the backup as the user's request, leaving the archive as it was.
    const QByteArray before = readFile(volume(m_destination, 1));
    // With a new file, a finished backup would change volume 1, so an unchanged volume shows that
    // Cancel wrote nothing.
    writeFile(m_source + QStringLiteral("/NEW.TXT"), "new");
    backup.OnNextDisk = [](int, TReaction &answer) { answer = AW_ABORT; };
    QCOMPARE(backup.Backup(), int(BR_UserAbort));
    QCOMPARE(readFile(volume(m_destination, 1)), before);

    // A restore asks for disk 1 while the first volume is not there; Cancel there ends it.
    TUBackPro restore = restoreInto(m_target);
    // This folder is never created, so the first volume can never be found.
    restore.BackupDestination = m_root->filePath(QStringLiteral("empty"));
    int prompts = 0;
    restore.OnNextDisk = [&](int disk, TReaction &answer) {
        QCOMPARE(disk, 1);
        // The first two prompts answer Ignore and the third answers Abort, so exactly three
        // prompts are seen. Even then the result is NoFirstMedium, not UserAbort.
        answer = ++prompts < 3 ? AW_IGNORE : AW_ABORT;
    };
    QCOMPARE(restore.Restore(), int(BR_NoFirstMedium));
    QCOMPARE(prompts, 3);

    // Once the medium is in, OK goes on.
    restore.OnNextDisk = [&](int, TReaction &) { restore.BackupDestination = m_destination; };
    QCOMPARE(restore.Restore(), int(BR_OK));

    // On media changed by hand, a later volume that is not there is asked for by number.
    const QString second = volume(m_destination, 2), aside = m_root->filePath(QStringLiteral("aside"));
    QVERIFY(QFile::rename(second, aside));
    restore.AskForEachVolume = true;
    asked.clear();
    // The handler puts volume 2 back, so one prompt is enough, and only the missing volume 2 is
    // asked for.
    restore.OnNextDisk = [&](int disk, TReaction &) {
        asked << disk;
        QFile::rename(aside, second);
    };
    QCOMPARE(restore.Restore(), int(BR_OK));
    QCOMPARE(asked, QList<int> {2});
    // With volume 2 gone again, Cancel ends the restore as the user's request.
    QVERIFY(QFile::rename(second, aside));
    restore.OnNextDisk = [](int, TReaction &answer) { answer = AW_ABORT; };
    QCOMPARE(restore.Restore(), int(BR_UserAbort));
}

void TestBackupArchive::cancelFromTheStatisticStops()
{
    TUBackPro backup = backupOf(m_source);
    // Cancelling at the first statistic must stop the backup before any volume is finished.
    backup.OnStatistic = [](const TBackupStatistic &, bool &cancel) { cancel = true; };
    QCOMPARE(backup.Backup(), int(BR_UserAbort));
    QVERIFY(!QFile::exists(volume(m_destination, 1)));

    makeBackup(0);
    TUBackPro restore = restoreInto(m_target);
    restore.OnStatistic = [](const TBackupStatistic &, bool &cancel) { cancel = true; };
    QCOMPARE(restore.Restore(), int(BR_UserAbort));
}

void TestBackupArchive::eventsCarryTheirData()
{
    TUBackPro backup = backupOf(m_source);
    QStringList scanned;
    QString scanFolder;
    bool ended = false;
    QList<TBackupStatistic> statistics;
    backup.OnStartFileScan = [&](const QString &folder, TReaction &) { scanFolder = folder; };
    backup.OnScanNextFile = [&](const QString &file, TReaction &) { scanned << QFileInfo(file).fileName(); };
    backup.OnEndFileScan = [&](TReaction &) { ended = true; };
    backup.OnStatistic = [&](const TBackupStatistic &s, bool &) { statistics << s; };
    QCOMPARE(backup.Backup(), int(BR_OK));
    QCOMPARE(scanFolder, m_source);
    QVERIFY(ended);
    // The expected scan order is by byte value, so upper-case names come before "pelidor.gdb". The
    // hidden file and the subfolder's file are not scanned.
    QCOMPARE(scanned, (QStringList {"EMPTY.TXT", "PAYMENTS.SCH", "PAYMENTS.TXT", "pelidor.gdb"}));
    QVERIFY(!statistics.isEmpty());
    const TBackupStatistic &last = statistics.last();
    QCOMPARE(last.percentDone, 100);
    QCOMPARE(last.sourceBytes, last.totalBytes);
    // The total is the database plus the 9000-byte text plus the 26-byte schema, the empty file
    // adding nothing.
    QCOMPARE(last.totalBytes, QFileInfo(m_source + QStringLiteral("/pelidor.gdb")).size() + 9000 + 26);
    // The last statistic counts the whole archive, the compressor's last bytes included.
    QCOMPARE(last.archiveBytes, QFileInfo(volume(m_destination, 1)).size());
    QCOMPARE(QFileInfo(last.currentFile).fileName(), QStringLiteral("pelidor.gdb"));

    // An abort answered during the scan stops before anything is written.
    backup.OnScanNextFile = [](const QString &, TReaction &answer) { answer = AW_ABORT; };
    QFile::remove(volume(m_destination, 1));
    QCOMPARE(backup.Backup(), int(BR_UserAbort));
    QVERIFY(!QFile::exists(volume(m_destination, 1)));
}

// Files that pack well, as a young shop's database does: the figure of the end is the
// files' bytes over the archive's, about ten to one here, not what the compressor had
// let out at the last file.
void TestBackupArchive::compressionOfAFinishedBackup()
{
    const QString shop = m_root->filePath(QStringLiteral("young"));
    QDir().mkpath(shop);
    // 400000 zero bytes pack almost to nothing. The 20000 random bytes do not, so the ratio stays
    // finite and measurable.
    writeFile(shop + QStringLiteral("/pelidor.gdb"), QByteArray(400000, '\0') + noise(20000, 7));
    // Each line is 32 bytes, 400 lines make 12800, as the source-byte check below adds up.
    writeFile(
        shop + QStringLiteral("/CUSTPAYTABLE.TXT"), QByteArray("00000012  150.00    150.00    \r\n").repeated(400));
    TUBackPro backup = backupOf(shop);
    TBackupStatistic last;
    backup.OnStatistic = [&](const TBackupStatistic &s, bool &) { last = s; };
    QCOMPARE(backup.Backup(), int(BR_OK));
    const qint64 archive = QFileInfo(volume(m_destination, 1)).size();
    QCOMPARE(last.archiveBytes, archive);
    QCOMPARE(last.sourceBytes, qint64(400000 + 20000 + 400 * 32));
    const double ratio = double(last.sourceBytes) / double(archive);
    QVERIFY2(ratio > 5, qPrintable(QString::number(ratio)));
    // The status text shows compression as "1:" followed by source over archive bytes with one
    // decimal.
    QCOMPARE(
        BackupStatusTexts(last, false, 2000).compression, QStringLiteral("1:") + QString::asprintf("%3.1f", ratio));
}

void TestBackupArchive::returnCodeMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("2") << 2 << "Error due to a full disk.";
    QTest::newRow("8") << 8
                       << "Error because backup archive contained no valid header and is probably no or a damaged "
                          "archive.";
    QTest::newRow("9") << 9 << "Error during read of a backup archive.";
    QTest::newRow("12") << 12 << "Terminated by user request.";
    QTest::newRow("13") << 13 << "Failed to detect first medium.";
    QTest::newRow("14") << 14 << "Password used must be at least 8 characters long";
    QTest::newRow("98") << 98 << "Error during verification of files.";
    QTest::newRow("99") << 99 << "Other error with no specific reason.";
    QTest::newRow("other") << 42 << "Other error (Error code 42).";
    // Codes without a text of their own, zero included, fall back to the generic text with the
    // number.
    QTest::newRow("zero is not a message") << 0 << "Other error (Error code 0).";
}

void TestBackupArchive::returnCodeMessages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(ReturnCodeMessage(code), message);
}

void TestBackupArchive::formatByteCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    // Counts below 2048 are shown as a plain number, six wide. From 2048 they are shown in k with
    // one decimal, and from 2097152 in M.
    QTest::newRow("0") << qint64(0) << "     0";
    QTest::newRow("2047") << qint64(2047) << "  2047";
    QTest::newRow("2048") << qint64(2048) << "   2.0k";
    // 2097151 / 1024 = 2047.999, which rounds up to "2048.0k" while the unit is still k.
    QTest::newRow("2097151") << qint64(2097151) << "2048.0k";
    QTest::newRow("2097152") << qint64(2097152) << "   2.0M";
    // There is no unit above M, so a gigabyte shows as 1024.0M.
    QTest::newRow("a gigabyte") << qint64(1073741824) << "1024.0M";
}

void TestBackupArchive::formatByteCount()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(FormatByteCount(count), text);
}

void TestBackupArchive::statusTexts_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("source");
    QTest::addColumn<qint64>("archive");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QStringList>("texts"); // processed, remaining, time, left, speed, compression, percent

    QTest::newRow("nothing done yet") << 0 << qint64(4096) << qint64(0) << qint64(0) << false << qint64(0)
                                      << QStringList {
                                             "     0", "   4.0k", "00:00:00", "01:00:00", "0/min", "1:0.0", "0%"};
    // Remaining is 4194304 - 1048576 = 3145728, that is "3.0M". 25% in one minute leaves three
    // minutes. 1048576 bytes a minute is "1024.0k/min", and 1048576 / 262144 gives 1:4.0.
    QTest::newRow("a quarter of a backup in a minute")
        << 25 << qint64(4194304) << qint64(1048576) << qint64(262144) << false << qint64(60000)
        << QStringList {"1024.0k", "   3.0M", "00:01:00", "00:03:00", "1024.0k/min", "1:4.0", "25%"};
    // A restore counts archive bytes: 1000 processed of 2000 leaves 1000. 90.5 s shows as
    // 00:01:30, and 1000 bytes over 90.5/60 minutes is 663/min. Compression is still 9000 / 1000,
    // 1:9.0.
    QTest::newRow("a restore counts archive bytes")
        << 50 << qint64(2000) << qint64(9000) << qint64(1000) << true << qint64(90500)
        << QStringList {"  1000", "  1000", "00:01:30", "00:01:30", "   663/min", "1:9.0", "50%"};
    // 3723000 ms is 1 h 2 min 3 s. 900 bytes over 62.05 minutes is 14.5, shown as 15. At 100% both
    // the bytes and the time remaining are zero.
    QTest::newRow("done leaves nothing remaining")
        << 100 << qint64(1000) << qint64(900) << qint64(300) << false << qint64(3723000)
        << QStringList {"   900", "     0", "01:02:03", "00:00:00", "    15/min", "1:3.0", "100%"};
}

void TestBackupArchive::statusTexts()
{
    QFETCH(int, percent);
    QFETCH(qint64, total);
    QFETCH(qint64, source);
    QFETCH(qint64, archive);
    QFETCH(bool, restore);
    QFETCH(qint64, elapsedMs);
    QFETCH(QStringList, texts);
    TBackupStatistic statistic;
    statistic.percentDone = percent;
    statistic.totalBytes = total;
    statistic.sourceBytes = source;
    statistic.archiveBytes = archive;
    const TBackupStatusTexts shown = BackupStatusTexts(statistic, restore, elapsedMs);
    QCOMPARE((QStringList {shown.bytesProcessed, shown.bytesRemaining, shown.timeProcessed, shown.timeRemaining,
                 shown.speed, shown.compression, shown.percent}),
        texts);
}

void TestBackupArchive::sha256GivesTheStandardDigest_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("piece");
    QTest::newRow("nothing") << QByteArray() << 1;
    QTest::newRow("abc") << QByteArray("abc") << 1;
    // 1 MiB is not a multiple of 7777, so the pieces straddle the 64-byte blocks and the last
    // piece is shorter.
    QTest::newRow("1 MB in odd pieces") << noise(1 << 20, 7) << 7777;
}

// The listings of earlier archives hold SHA-256 digests: the hash must be the standard one.
void TestBackupArchive::sha256GivesTheStandardDigest()
{
    QFETCH(QByteArray, data);
    QFETCH(int, piece);
    TSha256 hash;
    // For empty data the loop never runs, so the result is the digest of nothing. qMin keeps the
    // last piece inside the buffer.
    for (qsizetype at = 0; at < data.size(); at += piece)
        hash.addData(data.constData() + at, qMin<qsizetype>(piece, data.size() - at));
    const QByteArray digest = hash.result();
    QCOMPARE(digest, QCryptographicHash::hash(data, QCryptographicHash::Sha256));
    if (data == "abc")
        QCOMPARE(digest.toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// The archive tests need no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestBackupArchive)
#include "tst_backup_archive.moc"
