#pragma once

#include "platform/BackupArchive.h"

#include <QString>

// A backup of the shop's data folder that is consistent while the program, or another
// workstation, goes on writing: the text tables are copied as files, the SQLite database
// through a snapshot that must pass SQLite's integrity check, and a PostgreSQL shop's
// tables as a portable copy made in one read transaction. The copies are archived under
// the data folder's own file names. The database connection stays open meanwhile.
class TShopBackup
{
public:
    explicit TShopBackup(TUBackPro &archive) : m_archive(archive) { }

    // Archives the data folder into `destination`; returns the archive's result code.
    // The archive's events, comment and volume size are the caller's.
    int Backup(const QString &destination);
    // Why the last backup failed, for the trace and the command line.
    const QString &Detail() const { return m_detail; }

private:
    int copyTextTables(const QString &copyFolder);
    int snapshotDatabase(const QString &copyFolder);
    int dumpServer(const QString &copyFolder);
    int fail(int code, const QString &detail);

    TUBackPro &m_archive;
    QString m_detail;
};

// "Pelidor v2 full backup " followed by today's date (short date format) and the time.
QString BackupComment();

// The database file of the data folder and the files SQLite keeps beside it: these are
// never copied as they lie.
bool IsDatabaseFileName(const QString &fileName);
// The name the portable copy of a PostgreSQL shop's tables has in an archive.
inline const QString DatabaseDumpName = QStringLiteral("pelidor.dump");
