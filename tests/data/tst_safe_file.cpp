// The one way files are saved: a save is whole or reported, and a failed one leaves the
// earlier file as it was and no temporary file, whichever step fails and wherever the
// disk fills up, the last buffer included.
#include "SmallDisk.h"

#include "data/SafeFile.h"
#include "trace/Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// A missing file reads as the marker "<missing>", so it never compares equal to an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Fills the buffer with a repeating run of 23 letters, so contents of different lengths or offsets
// differ.
QByteArray payload(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

// Hidden files are listed too, so a dot-named temporary file left behind would show up in the
// comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves in pieces of `piece` bytes as the writers do; the error text when it fails.
QString saveInPieces(const QString &target, const QByteArray &bytes, qint64 piece)
{
    // `TSafeFile` is destroyed on every return path; `aCancelledSaveLeavesNothing` shows that an
    // uncommitted one leaves no file. An early error return therefore also removes the partial
    // save.
    TSafeFile file(target);
    if (!file.Open())
        return file.ErrorText();
    // The last piece may be short: 200000 bytes in pieces of 7 end with a 1-byte piece. The first
    // short write stops the save.
    for (qint64 at = 0; at < bytes.size(); at += piece) {
        const qint64 size = qMin(piece, bytes.size() - at);
        if (file.write(bytes.constData() + at, size) != size)
            return file.ErrorText();
    }
    // An empty string means the commit succeeded.
    return file.Commit() ? QString() : file.ErrorText();
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // Faults set by one test must not carry into the next test's saves.
        ClearSaveFaults();
        m_dir.reset();
    }

    void aSaveReplacesTheFileWholeAndKeepsItsPermissions()
    {
        const QString file = path(QStringLiteral("Customer.CSV"));
        writePlain(file, "old");
        // Owner read/write plus group read, 0640, must still be the mode after the file is
        // replaced.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QByteArray bytes = payload(300000);
        QCOMPARE(saveInPieces(file, bytes, 1000), QString());
        QCOMPARE(readFile(file), bytes);
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0640));
        QCOMPARE(entries(m_dir->path()), QStringList {QStringLiteral("Customer.CSV")});

        // An empty save still replaces the file, leaving zero bytes rather than the old contents.
        SaveFile(file, QByteArray());
        QCOMPARE(readFile(file), QByteArray());
    }

    void aNewFileGetsTheUsualPermissions()
    {
        const QString file = path(QStringLiteral("new.TXT"));
        SaveFile(file, "x");
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        // The only way to read the umask is to set it, so it is set to 0 and then put back right
        // away.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A new file gets 0666 less the umask: with umask 022 that is 0644.
        QCOMPARE(info.st_mode & 0777, 0666 & ~mask);
    }

    void aFailureAtAnyByteKeepsTheEarlierFile_data()
    {
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<qint64>("piece");
        // `failAt` is the byte offset at which the injected ENOSPC strikes, and `piece` is the
        // size of each write.
        const qint64 size = 200000;
        QTest::newRow("at the first byte") << qint64(0) << qint64(100);
        QTest::newRow("in the middle, small writes") << size / 2 << qint64(100);
        QTest::newRow("in the middle, large writes") << size / 2 << qint64(100000);
        QTest::newRow("inside the last 16 KB") << size - 9000 << qint64(100);
        // With 7-byte pieces the last byte sits in a buffer that only the commit writes out.
        QTest::newRow("the last byte, flushed by the commit") << size - 1 << qint64(7);
    }
    void aFailureAtAnyByteKeepsTheEarlierFile()
    {
        QFETCH(qint64, failAt);
        QFETCH(qint64, piece);
        const QString file = path(QStringLiteral("Customer.CSV"));
        writePlain(file, "the good file\r\n");
        // The fault struct holds the failing byte, then a step name, then the errno.
        SetSaveFaults({failAt, QString(), ENOSPC});
        const QString error = saveInPieces(file, payload(200000), piece);
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write file \"%1\": the disk is full.").arg(file)),
            qPrintable(error));
        // Whatever byte failed, the file keeps its earlier contents and no temporary file remains.
        QCOMPARE(readFile(file), QByteArray("the good file\r\n"));
        QCOMPARE(entries(m_dir->path()), QStringList {QStringLiteral("Customer.CSV")});
    }

    void aFailingLaterStepKeepsTheEarlierFile_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("start");
        QTest::newRow("sync") << "sync" << int(EIO) << "Cannot write file";
        QTest::newRow("close") << "close" << int(ENOSPC) << "Cannot write file";
        // Only a failed rename is reported as "Cannot replace file"; a failed sync or close is a
        // write failure.
        QTest::newRow("rename") << "rename" << int(EXDEV) << "Cannot replace file";
    }
    void aFailingLaterStepKeepsTheEarlierFile()
    {
        QFETCH(QString, step);
        QFETCH(int, error);
        QFETCH(QString, start);
        const QString file = path(QStringLiteral("PLDv2_Restore.journal"));
        writePlain(file, "earlier");
        // A byte position of −1 with a step name makes only that later step fail, with the given
        // errno.
        SetSaveFaults({-1, step, error});
        try {
            SaveFile(file, "later");
            QFAIL("the save went through");
        } catch (const EPelidor &e) {
            QVERIFY2(e.message().startsWith(start + QStringLiteral(" \"%1\"").arg(file)), qPrintable(e.message()));
            // The message ends with the system's text for the errno, as given by strerror.
            QVERIFY2(e.message().contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(e.message()));
        }
        QCOMPARE(readFile(file), QByteArray("earlier"));
        QCOMPARE(entries(m_dir->path()), QStringList {QStringLiteral("PLDv2_Restore.journal")});
    }

    void filesThatCannotBeWrittenAreRefusedWithTheReason()
    {
        // The folder does not exist, so the save is refused with "does not exist" in its message.
        const QString missing = path(QStringLiteral("no folder/x.TXT"));
        QVERIFY_THROWS_EXCEPTION(EPelidor, SaveFile(missing, "x"));
        try {
            SaveFile(missing, "x");
        } catch (const EPelidor &e) {
            QVERIFY2(e.message().contains(QStringLiteral("does not exist")), qPrintable(e.message()));
        }
        const QString readOnly = path(QStringLiteral("locked.TXT"));
        writePlain(readOnly, "kept");
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
        // When running as root the read-only bit does not stop writes, so this part is skipped.
        if (QFileInfo(readOnly).isWritable())
            QSKIP("this user may write a read-only file (root)");
        QVERIFY_THROWS_EXCEPTION(EPelidor, SaveFile(readOnly, "changed"));
        QCOMPARE(readFile(readOnly), QByteArray("kept"));
    }

    void aCancelledSaveLeavesNothing()
    {
        const QString file = path(QStringLiteral("T.TXT"));
        {
            TSafeFile save(file);
            QVERIFY(save.Open());
            QCOMPARE(save.write("partial"), qint64(7));
            // While the save is open, exactly one entry, the temporary file, exists in the folder.
            QCOMPARE(entries(m_dir->path()).size(), 1);
        }
        QCOMPARE(entries(m_dir->path()), QStringList());
    }

    void copiesGoThroughTheSameSave()
    {
        const QString source = path(QStringLiteral("source.TXT"));
        const QString copy = path(QStringLiteral("copy.TXT"));
        writePlain(source, payload(100000));
        writePlain(copy, "earlier");
        QVERIFY(SaveCopyOfFile(source, copy).ok);
        QCOMPARE(readFile(copy), readFile(source));

        writePlain(copy, "earlier");
        // The copy fails at byte 99000 of 100000, is reported as disk full rather than as an
        // unreadable source, and leaves "earlier" in place.
        SetSaveFaults({99000, QString(), ENOSPC});
        const TCopyResult full = SaveCopyOfFile(source, copy);
        QVERIFY(!full.ok && full.diskFull && !full.sourceUnreadable);
        QCOMPARE(readFile(copy), QByteArray("earlier"));
        ClearSaveFaults();

        // A missing source is reported as unreadable and leaves the copy as it was.
        const TCopyResult unreadable = SaveCopyOfFile(path(QStringLiteral("missing.TXT")), copy);
        QVERIFY(!unreadable.ok && unreadable.sourceUnreadable);
        QCOMPARE(readFile(copy), QByteArray("earlier"));
    }

    void leftOversOfCutOffSavesAreKnownAndRemoved()
    {
        const QString folder = m_dir->path();
        writePlain(path(QStringLiteral("CUSTUSERTABLE.TXT")), "table");
        writePlain(path(QStringLiteral("CUSTUSERTABLE.TXT.a1B2c3")), "qt's left-over");
        writePlain(path(QStringLiteral(".CUSTUSERTABLE.TXT.saving-x9y8z7")), "ours");
        writePlain(path(QStringLiteral("NOTES.abcdef")), "no NOTES beside it: the shop's own file");
        writePlain(path(QStringLiteral("pelidor.gdb")), "a database");
        writePlain(path(QStringLiteral("pelidor.gdb.backup")), "the shop's own copy, not a text table's");
        writePlain(path(QStringLiteral(".PROJUSERTABLE.TXT.saving-young1")), "a save in progress");
        // A left-over is either an existing file's name with a six-character suffix or
        // ".<name>.saving-<suffix>". NOTES.abcdef has no NOTES beside it, and neither .backup nor
        // the table itself matches.
        QVERIFY(IsSaveLeftOver(folder, QStringLiteral("CUSTUSERTABLE.TXT.a1B2c3")));
        QVERIFY(IsSaveLeftOver(folder, QStringLiteral(".CUSTUSERTABLE.TXT.saving-x9y8z7")));
        QVERIFY(!IsSaveLeftOver(folder, QStringLiteral("NOTES.abcdef")));
        QVERIFY(!IsSaveLeftOver(folder, QStringLiteral("pelidor.gdb.backup")));
        QVERIFY(!IsSaveLeftOver(folder, QStringLiteral("CUSTUSERTABLE.TXT")));
        // Every file except the "young" one is made 10 minutes old. The young save survives
        // removal, so only old left-overs are removed.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
        for (const QString &name : entries(folder)) {
            QFile file(path(name));
            if (!name.contains(QStringLiteral("young")))
                QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        RemoveSaveLeftOvers(folder);
        // In name order the dot-named file sorts first.
        QCOMPARE(entries(folder),
            (QStringList {QStringLiteral(".PROJUSERTABLE.TXT.saving-young1"), QStringLiteral("CUSTUSERTABLE.TXT"),
                QStringLiteral("NOTES.abcdef"), QStringLiteral("pelidor.gdb"), QStringLiteral("pelidor.gdb.backup")}));
    }

    // A real full disk: a tmpfs with so much room left that the save fails at the start,
    // in the middle, in the last 16 KB, or not at all.
    void aRealFullDiskGivesAWholeFileOrAFailure_data()
    {
        QTest::addColumn<qint64>("shortBy");
        // A negative shortBy leaves 8 KB more free space than the file needs, so the save must
        // succeed.
        QTest::newRow("room to spare") << qint64(-8192);
        QTest::newRow("4 KB short (inside the last 16 KB)") << qint64(4096);
        QTest::newRow("8 KB short") << qint64(8192);
        QTest::newRow("12 KB short") << qint64(12288);
        QTest::newRow("16 KB short") << qint64(16384);
        QTest::newRow("half short") << qint64(61440);
        QTest::newRow("no room at all") << qint64(122880);
    }
    void aRealFullDiskGivesAWholeFileOrAFailure()
    {
        QFETCH(qint64, shortBy);
        SmallDisk disk(400);
        if (!disk.Mounted())
            QSKIP(qPrintable(disk.Reason()));
        const QString file = disk.Path(QStringLiteral("Customer.CSV"));
        const QByteArray earlier = payload(444);
        const QByteArray bytes = payload(122880);
        SaveFile(file, earlier);
        // Leaves exactly the file's size minus shortBy free; for example, 4096 short leaves 118784
        // bytes for the 122880-byte file.
        QVERIFY(disk.LeaveFree(bytes.size() - shortBy));
        // 512-byte pieces and one piece of 512 KiB, larger than the whole file, so both small and
        // single writes meet the full disk.
        for (const qint64 piece : {qint64(512), qint64(1 << 19)}) {
            const QString error = saveInPieces(file, bytes, piece);
            const QByteArray now = readFile(file);
            if (error.isEmpty()) {
                QVERIFY2(shortBy <= 0, "a save went through on a disk without room for it");
                QCOMPARE(now, bytes);
                // After a save that succeeds, the earlier file is stored again so the second piece
                // size starts from the same state.
                SaveFile(file, earlier);
            } else {
                QVERIFY2(shortBy > 0, qPrintable(error));
                QVERIFY2(error.contains(QStringLiteral("the disk is full")), qPrintable(error));
                QCOMPARE(now, earlier);
            }
            // Only the file and the "filler" remain after either outcome: no temporary file
            // survives.
            QCOMPARE(entries(disk.Path()), (QStringList {QStringLiteral("Customer.CSV"), QStringLiteral("filler")}));
        }
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safe_file.moc"
