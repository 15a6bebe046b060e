/*
 * Backup builds a consistent copy of the data folder in a temporary directory and then archives
 * that directory. copyTextTables copies the plain files first; then, depending on the settings,
 * dumpServer writes a PostgreSQL dump or snapshotDatabase takes a SQLite snapshot, and each is
 * verified before anything is archived. Every step returns a BR_ code, and fail stores its
 * explanation in m_detail, which Backup clears at the start so Detail always refers to the latest
 * call. The temporary directory is removed when Backup returns, on success and on failure.
 */
#include "utility/ShopBackup.h"

#include "data/Connection.h"
#include "data/DatabaseDump.h"
#include "data/DatabaseSnapshot.h"
#include "data/FieldValue.h"
#include "data/SafeFile.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

namespace {

// A connection name of its own, closed on both the success and the failure path of each copy.
const QString copyConnection = QStringLiteral("pelidor_backup_copy");

DatabaseSettings shopSettings()
{
    return DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
}

// The name the snapshot takes inside the copy folder, and one of the names copyTextTables skips.
const QString databaseFileName = QStringLiteral("pelidor.gdb");

} // namespace

QString BackupComment()
{
    return QStringLiteral("Pelidor v2 full backup ") + DateText(ProgramToday()) + QLatin1Char(' ')
        + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

bool IsDatabaseFileName(const QString &fileName)
{
    // The SQLite side files and a dump file are skipped as well, so none of them is copied as a
    // plain text table.
    return fileName == databaseFileName || fileName == databaseFileName + QStringLiteral("-wal")
        || fileName == databaseFileName + QStringLiteral("-shm")
        || fileName == databaseFileName + QStringLiteral("-journal") || fileName == DatabaseDumpName;
}

int TShopBackup::fail(int code, const QString &detail)
{
    m_detail = detail;
    return code;
}

int TShopBackup::Backup(const QString &destination)
{
    m_detail.clear();
    // ProgramTempPath is used as a prefix, so it ends with a separator; the fallback adds one.
    const QString temp = ProgramTempPath.isEmpty() ? QDir::tempPath() + QLatin1Char('/') : ProgramTempPath;
    QDir().mkpath(temp);
    // The X's are replaced by unique characters; the folder and its contents go away when `copy`
    // leaves scope.
    QTemporaryDir copy(temp + QStringLiteral("pelidor-backup-XXXXXX"));
    if (!copy.isValid())
        return fail(BR_TempFileError, copy.errorString());
    if (const int code = copyTextTables(copy.path()))
        return code;
    const int code = shopSettings().isPostgres() ? dumpServer(copy.path()) : snapshotDatabase(copy.path());
    if (code != BR_OK)
        return code;
    m_archive.BackupDestination = destination;
    m_archive.IncludeNames = {copy.path() + QStringLiteral("/*.*")};
    // A comment set by the caller is kept; BackupComment only fills in an empty one.
    if (m_archive.Comment.isEmpty())
        m_archive.Comment = BackupComment();
    const int result = m_archive.Backup();
    if (result != BR_OK)
        m_detail = m_archive.LastErrorDetail();
    return result;
}

int TShopBackup::copyTextTables(const QString &copyFolder)
{
    // The program writes its text tables whole (temp file and rename), so a plain copy
    // always finds one complete version of each; what a cut-off save left is not the shop's.
    const QFileInfoList files = QDir(ProgramDataPath).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        if (IsDatabaseFileName(file.fileName()) || IsSaveLeftOver(ProgramDataPath, file.fileName()))
            continue;
        const TCopyResult copied = SaveCopyOfFile(file.filePath(), QDir(copyFolder).filePath(file.fileName()));
        if (!copied.ok) {
            // An unreadable source maps to ReadError and a full disk to DiskFull; anything else
            // maps to TempFileError. The first file that fails ends the copy.
            const int code = copied.sourceUnreadable ? BR_ReadError : copied.diskFull ? BR_DiskFull : BR_TempFileError;
            return fail(code, copied.error);
        }
    }
    return BR_OK;
}

int TShopBackup::snapshotDatabase(const QString &copyFolder)
{
    const QString snapshot = QDir(copyFolder).filePath(databaseFileName);
    try {
        SnapshotSqliteDatabase(OpenDatabase(shopSettings(), copyConnection), snapshot);
    } catch (const std::exception &e) {
        CloseDatabase(copyConnection);
        // SnapshotFoundNoRoom tells a full disk apart from any other failure to read the database.
        return fail(SnapshotFoundNoRoom(e) ? BR_DiskFull : BR_ReadError, exceptionMessage(e));
    }
    CloseDatabase(copyConnection);
    const QString problem = CheckSqliteCopy(snapshot, CopyCheck::Full);
    return problem.isEmpty() ? BR_OK : fail(BR_VerifyError, problem);
}

int TShopBackup::dumpServer(const QString &copyFolder)
{
    const QString dump = QDir(copyFolder).filePath(DatabaseDumpName);
    TSafeFile out(dump);
    if (!out.Open())
        return fail(BR_TempFileError, out.ErrorText());
    try {
        WriteDatabaseDump(OpenDatabase(shopSettings(), copyConnection), out);
    } catch (const std::exception &e) {
        CloseDatabase(copyConnection);
        // When the output file recorded an error, the throw came from writing, so that error is
        // reported instead of the exception.
        if (!out.ErrorText().isEmpty())
            return fail(out.DiskFull() ? BR_DiskFull : BR_TempFileError, out.ErrorText());
        return fail(BR_ReadError, exceptionMessage(e));
    }
    CloseDatabase(copyConnection);
    // The dump becomes a finished file only on Commit; a failed Commit is sorted into disk full or
    // another write error.
    if (!out.Commit())
        return fail(out.DiskFull() ? BR_DiskFull : BR_TempFileError, out.ErrorText());
    // Read back from the disk: only a copy that ends as it should is archived.
    const QString problem = CheckDatabaseDumpFile(dump);
    return problem.isEmpty() ? BR_OK : fail(BR_VerifyError, problem);
}
