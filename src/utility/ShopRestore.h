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

private:
    int checkStaged(const QString &staging);
    int prepareSqliteShop(const QString &staging);
    int loadServer(const QString &staging);
    int checkNoOtherSessions();
    int fail(int code, const QString &detail);

    TUBackPro &m_archive;
    QString m_safetyCopy;
    QString m_detail;
    QStringList m_changes;
};

// "The data as it was before the restore is kept in " and the safety copy's path.
QString SafetyCopyText(const QString &safetyCopy);
// The values changed to fit, for the closing message: at most a screenful, the rest in
// the trace. Empty when none was changed.
QString ChangedValuesText(const QStringList &changes);
