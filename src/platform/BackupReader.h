#pragma once

#include "platform/BackupArchive.h"
#include "platform/BackupListing.h"
#include "platform/BackupVolumes.h"


#include <memory>

struct archive;

// Reads an archive of the component from its volumes, member by member, checks every
// member against the archive's listing and, when given a folder, writes the members
// into it by their file names.
class TBackupReader
{
public:
    TBackupReader(TUBackPro &owner, TVolumeReader::PathOf pathOf);
    ~TBackupReader();

    // Returns a result code: 13 no first volume, 8 not an archive of this program,
    // 9 damaged or cut short, 12 stopped by the user, 11 a member could not be written.
    int run(const QString &targetFolder);
    // The listing stored in the archive, and the members as they were read.
    const TBackupListing &storedListing() const { return m_stored; }
    const TBackupListing &readListing() const { return m_read; }

    // The next bytes of the volumes for the decompressor.
    qint64 nextBytes(const void **buffer);

private:
    int openFirstVolume();
    int readMembers(const QString &targetFolder);
    int readMember(const QString &name, qint64 size, const QString &targetFolder);
    bool statistic(const QString &file);
    int fail(int code, const QString &detail);

    TUBackPro &m_owner;
    TVolumeReader m_volumes;
    struct archive *m_archive = nullptr;
    QByteArray m_buffer;
    TBackupListing m_stored;
    TBackupListing m_read;
    bool m_listingFound = false;
    qint64 m_sourceBytes = 0;
};
