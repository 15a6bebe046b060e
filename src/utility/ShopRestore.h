#pragma once

#include "platform/BackupArchive.h"

#include <QString>
#include <QStringList>

// A restore that cannot destroy the shop's data: the whole archive is read, checked
// against its listing and written into a staging folder beside the data folder; the
// staged database must open and be one of this program's; only then does the data folder
// become a dated safety copy and the staged folder take its place (RestoreSwap.h).
// A PostgreSQL shop loads the archive's copy of its tables in one transaction.
//
// The program's own connection must be closed while Restore runs; the caller reopens it.
class TShopRestore
{
public:
    explicit TShopRestore(TUBackPro &archive) : m_archive(archive) { }

    // Restores from the volumes at `source`; returns the result code (0 success).
    int Restore(const QString &source);
    // Where the data folder as it was before the restore is kept.
    const QString &SafetyCopy() const { return m_safetyCopy; }
    const QString &Detail() const { return m_detail; }
    // Values of the archive changed to fit the database they were loaded into.
    const QStringList &Changes() const { return m_changes; }
    // What a finished restore put back: the files of the data folder, and the shop's
    // tables with their rows as the database now holds them (0 when it could not be read).
    const QStringList &RestoredFiles() const { return m_restoredFiles; }
    int RestoredTables() const { return m_restoredTables; }
    qint64 RestoredRows() const { return m_restoredRows; }

private:
    int checkStaged(const QString &staging);
    int prepareSqliteShop(const QString &staging);
    int loadServer(const QString &staging);
    int checkNoOtherSessions();
    int fail(int code, const QString &detail);
    void countRestored();

    TUBackPro &m_archive;
    QString m_safetyCopy;
    QString m_detail;
    QStringList m_changes;
    QStringList m_restoredFiles;
    int m_restoredTables = 0;
    qint64 m_restoredRows = 0;
};

// "The data as it was before the restore is kept in " and the safety copy's path.
QString SafetyCopyText(const QString &safetyCopy);
// "Restored 4 files into <folder>: pelidor.gdb, ...; 34 tables with 1250 rows." for the
// end of a restore from the command line.
QString RestoredText(const TShopRestore &restore, const QString &dataFolder);
// The values changed to fit, for the closing message: at most a screenful, the rest in
// the trace. Empty when none was changed.
QString ChangedValuesText(const QStringList &changes);
