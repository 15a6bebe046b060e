#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The backup-archive component: the plain files of one folder written as a tar archive
// compressed with gzip (any tar reads it), cut into volumes "<base>.001", ".002", ...
// at the destination, read back and compared after writing, and restored from there.
// The archive's last member "<base>.txt" holds the comment and the size and SHA-256 of
// every member; a restore that does not find it, or finds a member that does not match
// it, refuses the archive.
//
// The component runs on the caller's thread and raises its events between steps, so a
// window that lets pending messages run in its handlers stays responsive.

// The answers of the events.
enum TReaction { AW_RETRY = 0, AW_IGNORE = 1, AW_ABORT = 2 };

// The result codes of Backup and Restore (0 success); ReturnCodeMessage gives their texts.
enum TBackupResult : int {
    BR_OK = 0,
    BR_IllegalParameters = 1,
    BR_DiskFull = 2,
    BR_CompressError = 3,
    BR_FileHeldOpen = 4,
    BR_ReadError = 5,
    BR_WriteError = 6,
    BR_CreateError = 7,
    BR_NoValidHeader = 8,
    BR_ArchiveReadError = 9,
    BR_TempFileError = 11,
    BR_UserAbort = 12,
    BR_NoFirstMedium = 13,
    BR_VerifyError = 98,
    BR_OtherError = 99,
};

struct TBackupStatistic
{
    int percentDone = 0; // 0 to 100
    qint64 totalBytes = 0; // backup: source bytes; restore: archive bytes
    qint64 sourceBytes = 0; // file data handled so far
    qint64 archiveBytes = 0; // archive data written or read so far
    QString currentFile; // full path
};

class TUBackPro
{
public:
    // Settings.
    QString ArchiveBaseName = QStringLiteral("PLDv2_Backup");
    QString BackupDestination; // the folder that holds the volumes
    QString Comment;
    QString RestoreTo; // the folder a restore writes into
    QStringList IncludeNames; // "<folder>/*.*" entries: the plain files of the folder
    // Replaces only the volumes of an earlier archive of the same base name, never any
    // other file at the destination.
    bool EraseTargetDir = false;
    bool NoFileCRCs = true; // a restore always compares members with the listing
    bool RedirectRestore = false;
    bool FlatRestore = false; // a restore writes every member by its file name alone
    bool BackupToTape = false;
    bool AskForFirstDisk = true; // disk 1 is asked for before anything is written
    bool AskForEachVolume = false; // removable media: volume 2, 3, ... asked for too
    qint64 VolumeSize = 0; // bytes per volume; 0: one volume
    int CompressionLevel = 6;

    // Events; an answer starts as AW_IGNORE, which means "go on".
    std::function<void(const QString &folder, TReaction &answer)> OnStartFileScan;
    std::function<void(const QString &folder, TReaction &answer)> OnScanNextDir;
    std::function<void(const QString &file, TReaction &answer)> OnScanNextFile;
    std::function<void(TReaction &answer)> OnEndFileScan;
    std::function<void(const TBackupStatistic &statistic, bool &cancel)> OnStatistic;
    std::function<void(const QString &file, qint64 done, qint64 total)> OnNextBlock;
    std::function<void(int disk, TReaction &answer)> OnNextDisk;
    std::function<void(const QString &file, TReaction &answer)> OnCantOpenFile;
    std::function<void(const QString &file, TReaction &answer)> OnCantReadFromFile;

    int Backup();
    int Restore();

    // The comment of the archive last restored; a short reason for the last failure.
    const QString &RestoredComment() const { return m_restoredComment; }
    const QString &LastErrorDetail() const { return m_errorDetail; }

    // The volume of a number at a folder ("<folder>/<base>.001").
    static QString VolumePath(const QString &folder, const QString &baseName, int number);

private:
    friend class TBackupWriter;
    friend class TBackupReader;
    QString m_restoredComment;
    QString m_errorDetail;
};

// The text for a result code ("Terminated by user request." for 12, ...).
QString ReturnCodeMessage(int code);
// A byte count in six characters: bytes, "k" from 2048, "M" from 2,097,152.
QString FormatByteCount(qint64 count);
