/*
 * Restore clears its earlier results, settles any interrupted earlier restore, unpacks the archive
 * flat into the staging folder, and checks the staged database. It then either prepares a SQLite
 * shop's folder or loads a server shop's tables, swaps the staged folder in through the
 * RestoreSwap journal, and counts what came back. Each failure passes through fail, which records
 * the detail and deletes the staging folder. The SQLite path writes its journal only once the
 * staged folder is complete; the server path writes it, carrying a marker, just before loading the
 * tables, so the marker on the server shows whether the load took place.
 */
#include "utility/ShopRestore.h"

#include "data/BoundQuery.h"
#include "data/Connection.h"
#include "data/DatabaseDump.h"
#include "data/DatabaseSnapshot.h"
#include "data/LockWait.h"
#include "data/SafeFile.h"
#include "data/Schema.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "utility/RestoreSwap.h"
#include "utility/ShopBackup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Three connection names, each opened and closed around a single task.
const QString stagedConnection = QStringLiteral("pelidor_restore_staged");
const QString serverConnection = QStringLiteral("pelidor_restore_server");
const QString countConnection = QStringLiteral("pelidor_restore_count");

DatabaseSettings shopSettings()
{
    return DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
}

QString stagedFile(const QString &staging, const QString &name)
{
    return QDir(staging).filePath(name);
}

QString databaseName()
{
    // Only the file name of the configured SQLite file, so the staged copy is found under the same
    // name in the flat staging folder.
    return QFileInfo(shopSettings().sqliteFile).fileName();
}

bool isDump(const QString &file)
{
    // A file that cannot be opened counts as not being a dump.
    QFile in(file);
    return in.open(QIODevice::ReadOnly) && IsDatabaseDump(in);
}

void loadDumpFile(QSqlDatabase db, const QString &file, QStringList *changes)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EPelidor(QStringLiteral("Cannot read ") + file);
    // No marker: this load goes into a staged SQLite file, not to a server.
    LoadDatabaseDump(db, in, QString(), changes);
}

// A portable copy of a staged SQLite database, for a shop that keeps its tables on a server.
void dumpStagedDatabase(const QString &database, const QString &dump)
{
    // The dump becomes a finished file only after a successful Commit; if the write throws, the
    // connection is closed and the exception passed on.
    TSafeFile out(dump);
    if (!out.Open())
        throw EPelidor(out.ErrorText());
    try {
        WriteDatabaseDump(OpenNewSqliteDatabase(database, stagedConnection), out);
    } catch (...) {
        CloseDatabase(stagedConnection);
        throw;
    }
    CloseDatabase(stagedConnection);
    if (!out.Commit())
        throw EPelidor(out.ErrorText());
}

} // namespace

QString SafetyCopyText(const QString &safetyCopy)
{
    return QStringLiteral("The data as it was before the restore is kept in ") + QDir::toNativeSeparators(safetyCopy);
}

QString ChangedValuesText(const QStringList &changes)
{
    // With 20 changes, the first 15 are listed, followed by "and 5 more".
    constexpr int Shown = 15;
    if (changes.isEmpty())
        return {};
    QString text = QStringLiteral("These values were changed to fit the database:\n")
        + changes.mid(0, Shown).join(QLatin1Char('\n'));
    if (changes.size() > Shown)
        text += QStringLiteral("\nand %1 more, listed in the trace.").arg(changes.size() - Shown);
    return text;
}

QString RestoredText(const TShopRestore &restore, const QString &dataFolder)
{
    const QStringList &files = restore.RestoredFiles();
    // The noun follows the count: 1 gives "file", any other count "files".
    QString text = QStringLiteral("Restored %1 %2 into %3: %4")
                       .arg(files.size())
                       .arg(files.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                       .arg(QDir::toNativeSeparators(QDir::cleanPath(dataFolder)), files.join(QStringLiteral(", ")));
    // The tables part appears only when countRestored managed to count at least one table.
    if (restore.RestoredTables() > 0)
        text += QStringLiteral("; the database's %1 tables hold %2 rows")
                    .arg(restore.RestoredTables())
                    .arg(restore.RestoredRows());
    return text + QLatin1Char('.');
}

int TShopRestore::fail(int code, const QString &detail)
{
    m_detail = detail;
    // Every failure deletes the staging folder, so no half-staged files are left behind.
    QDir(RestoreStagingFolder()).removeRecursively();
    return code;
}

int TShopRestore::Restore(const QString &source)
{
    m_detail.clear();
    m_safetyCopy.clear();
    m_changes.clear();
    m_restoredFiles.clear();
    m_restoredTables = 0;
    m_restoredRows = 0;
    // An earlier cut-off restore must be finished or dropped before its staging folder is cleared
    // on the next line.
    RecoverInterruptedRestore();
    const QString staging = RestoreStagingFolder();
    QDir(staging).removeRecursively();
    m_archive.BackupDestination = source;
    m_archive.IncludeNames = {QStringLiteral("*.*")};
    // File CRCs stay on; checkStaged relies on them to take a quick check as enough.
    m_archive.NoFileCRCs = false;
    m_archive.RedirectRestore = true;
    m_archive.FlatRestore = true;
    m_archive.RestoreTo = staging;
    // The archive is unpacked flat into the staging folder and never directly into the data
    // folder.
    m_archive.EraseTargetDir = false;
    if (const int code = m_archive.Restore())
        return fail(code, m_archive.LastErrorDetail());
    if (const int code = checkStaged(staging))
        return code;
    const int code = shopSettings().isPostgres() ? loadServer(staging) : prepareSqliteShop(staging);
    if (code != BR_OK)
        return code;
    QString error;
    // A server shop's journal was written before its tables were loaded.
    if (!shopSettings().isPostgres() && !BeginRestoreSwap(QString(), &error))
        return fail(BR_WriteError, error);
    // An empty path means the swap failed, and `error` says why.
    m_safetyCopy = FinishRestoreSwap(&error);
    if (m_safetyCopy.isEmpty())
        return fail(BR_WriteError, error);
    // Counted after the swap, so the figures describe the data folder as it now is.
    countRestored();
    return BR_OK;
}

// Read from the shop's database as it now is, on a connection of its own; a count that
// cannot be made leaves the tables out of the summary, the restore stands.
void TShopRestore::countRestored()
{
    m_restoredFiles = QDir(ProgramDataPath).entryList(QDir::Files, QDir::Name);
    m_restoredTables = 0;
    m_restoredRows = 0;
    try {
        QSqlDatabase db = OpenDatabase(shopSettings(), countConnection);
        for (const TableDef &table : SchemaTables()) {
            // A table whose count returns no row is left out of both figures.
            QSqlQuery count = RunBound(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name));
            if (count.next()) {
                ++m_restoredTables;
                m_restoredRows += count.value(0).toLongLong();
            }
        }
    } catch (const std::exception &e) {
        AddLine(QStringLiteral("TShopRestore: the restored tables cannot be counted: ") + exceptionMessage(e));
        // Both figures go back to zero on any error, so RestoredText leaves out the tables part.
        m_restoredTables = 0;
        m_restoredRows = 0;
    }
    CloseDatabase(countConnection);
}

int TShopRestore::checkStaged(const QString &staging)
{
    const QString database = stagedFile(staging, databaseName());
    const QString dump = stagedFile(staging, DatabaseDumpName);
    // The database is checked first, so an archive holding both a database and a dump is treated
    // as a SQLite archive.
    if (QFileInfo::exists(database)) {
        // The archive's checksums prove the file is the snapshot that passed the full check.
        const QString problem = CheckSqliteCopy(database, CopyCheck::Quick);
        return problem.isEmpty() ? BR_OK : fail(BR_NoValidHeader, problem);
    }
    if (QFileInfo::exists(dump)) {
        if (!isDump(dump))
            return fail(BR_NoValidHeader, QStringLiteral("the tables' copy is not one of ours"));
        // Refused before anything is replaced: a copy that does not reach its end line.
        const QString problem = CheckDatabaseDumpFile(dump);
        return problem.isEmpty() ? BR_OK : fail(BR_NoValidHeader, problem);
    }
    // Neither a database nor a dump was staged.
    return fail(BR_NoValidHeader, QStringLiteral("the archive holds no database"));
}

int TShopRestore::prepareSqliteShop(const QString &staging)
{
    const QString database = stagedFile(staging, databaseName());
    const QString dump = stagedFile(staging, DatabaseDumpName);
    // A staged database is kept as it is; the dump is only needed to build one when the database
    // is missing.
    if (!QFileInfo::exists(database)) {
        // An archive of a shop on a server: lay out a new database and load its tables.
        try {
            QSqlDatabase db = OpenNewSqliteDatabase(database, stagedConnection);
            CreateSchema(db);
            loadDumpFile(db, dump, &m_changes);
        } catch (const std::exception &e) {
            CloseDatabase(stagedConnection);
            return fail(BR_NoValidHeader, exceptionMessage(e));
        }
        CloseDatabase(stagedConnection);
    }
    // The dump never reaches the data folder; removing one that is absent does no harm.
    QFile::remove(dump);
    return BR_OK;
}

// The server's tables are replaced while no other workstation is connected to them.
int TShopRestore::checkNoOtherSessions()
{
    int others = 0;
    try {
        others = OtherSessions(OpenDatabase(shopSettings(), serverConnection));
    } catch (const std::exception &e) {
        CloseDatabase(serverConnection);
        return fail(BR_OtherError, exceptionMessage(e));
    }
    CloseDatabase(serverConnection);
    // Any other session, even one, refuses the restore and names how many there are.
    return others > 0 ? fail(BR_OtherError, OtherSessionsText(others)) : BR_OK;
}

int TShopRestore::loadServer(const QString &staging)
{
    const QString database = stagedFile(staging, databaseName());
    const QString dump = stagedFile(staging, DatabaseDumpName);
    try {
        // An archive from a SQLite shop holds no dump, so one is written from the staged database.
        if (!QFileInfo::exists(dump))
            dumpStagedDatabase(database, dump);
    } catch (const std::exception &e) {
        return fail(BR_NoValidHeader, exceptionMessage(e));
    }
    // The server holds the tables; the data folder keeps only the text tables. The
    // copy is loaded from memory, so the staged folder is final before the journal.
    QFile dumpFile(dump);
    if (!dumpFile.open(QIODevice::ReadOnly))
        return fail(BR_TempFileError, dump);
    QBuffer tables;
    tables.setData(dumpFile.readAll());
    dumpFile.close();
    for (const QString &name : QDir(staging).entryList(QDir::Files)) {
        if (IsDatabaseFileName(name))
            QFile::remove(stagedFile(staging, name));
    }
    // Checked before the journal is written, so a refusal leaves nothing to recover.
    if (const int code = checkNoOtherSessions())
        return code;
    const QString marker = NewRestoreMarker();
    QString error;
    // The journal, carrying the marker, is written before the load, so a crash during the load is
    // settled at the next start.
    if (!BeginRestoreSwap(marker, &error))
        return fail(BR_WriteError, error);
    try {
        tables.open(QIODevice::ReadOnly);
        // The marker is passed to the load together with the tables.
        LoadDatabaseDump(OpenDatabase(shopSettings(), serverConnection), tables, marker, &m_changes);
    } catch (const std::exception &e) {
        CloseDatabase(serverConnection);
        RecoverInterruptedRestore(); // finds no marker: drops the journal and the staging
        return fail(BR_OtherError, exceptionMessage(e));
    }
    CloseDatabase(serverConnection);
    return BR_OK;
}
