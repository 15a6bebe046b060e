#pragma once

#include "platform/BackupArchive.h"
#include "platform/BackupListing.h"
#include "platform/BackupVolumes.h"

#include <QFileInfo>
#include <QList>

#include <memory>

struct archive;

// Writes one backup: scans the included folders, writes the archive into volumes under
// passing names, reads it back and compares every member, and only then puts the volumes
// in place of an earlier archive's.
class TBackupWriter
{
public:
    explicit TBackupWriter(TUBackPro &owner);
    ~TBackupWriter();

    int run();
    // Bytes handed to the volumes so far, for the decompressor's callbacks.
    bool writeBytes(const void *data, qint64 size);

private:
    int scan();
    int scanFolder(const QString &include);
    int askForFirstDisk();
    int writeArchive();
    int openArchive();
    int writeMember(const QFileInfo &file);
    int writeListing();
    int archiveFailure();
    int verify();
    int putVolumesInPlace();
    QString passingVolume(int number) const;
    QString finalVolume(int number) const;
    bool statistic(const QString &file);
    int fail(int code, const QString &detail);

    TUBackPro &m_owner;
    QString m_destination;
    QList<QFileInfo> m_files;
    qint64 m_totalBytes = 0;
    qint64 m_sourceBytes = 0;
    TBackupListing m_listing;
    std::unique_ptr<TVolumeWriter> m_volumes;
    struct archive *m_archive = nullptr;
};
