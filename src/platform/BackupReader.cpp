/*
 * Restores an archive by feeding libarchive from a volume reader that walks the numbered volumes,
 * then reading each plain-file member into the target folder through a safe file while hashing it.
 * The listing member is kept in memory and parsed instead of written. After the last member, the
 * digests read are compared with the listing, and only then is the archive's comment recorded.
 * Volume prompts go through OnNextDisk and progress through OnNextBlock and OnStatistic. Any
 * failure sets the owner's error detail and returns a result code.
 */
#include "platform/BackupReader.h"

#include "data/SafeFile.h"
#include "platform/Sha256.h"

#include <QDir>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

namespace {

constexpr qint64 blockSize = 256 * 1024;

// libarchive calls this for each block with the reader given to archive_read_open as self; the
// count returned is the block's length, 0 ending the data and a negative count an error.
la_ssize_t readCallback(struct archive *, void *self, const void **buffer)
{
    return static_cast<la_ssize_t>(static_cast<TBackupReader *>(self)->nextBytes(buffer));
}

// The percent is clamped to 0..100, and an unknown or zero whole gives 0: 300 of 1200 bytes gives
// 25.
int percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    return int(qBound(qint64(0), part * 100 / whole, qint64(100)));
}

// Later volumes are asked for only on media that are changed by hand.
TVolumeReader::AskForVolume askForVolume(TUBackPro &owner)
{
    if (!owner.AskForEachVolume || !owner.OnNextDisk)
        return nullptr;
    return [&owner](int number) {
        TReaction answer = AW_IGNORE;
        owner.OnNextDisk(number, answer);
        return answer != AW_ABORT;
    };
}

} // namespace

// m_buffer is allocated once at 256 KiB and handed out again by every nextBytes call.
TBackupReader::TBackupReader(TUBackPro &owner, TVolumeReader::PathOf pathOf)
    : m_owner(owner), m_volumes(std::move(pathOf), askForVolume(owner)), m_buffer(blockSize, Qt::Uninitialized)
{ }

TBackupReader::~TBackupReader()
{
    if (m_archive)
        archive_read_free(m_archive);
}

// A negative count from the volumes is also set as EIO on the archive, so archive_error_string has
// a text for the failure.
qint64 TBackupReader::nextBytes(const void **buffer)
{
    *buffer = m_buffer.constData();
    const qint64 got = m_volumes.read(m_buffer.data(), m_buffer.size());
    if (got < 0)
        archive_set_error(m_archive, EIO, "cannot read a volume");
    return got;
}

int TBackupReader::fail(int code, const QString &detail)
{
    m_owner.m_errorDetail = detail;
    return code;
}

// Keeps asking for disk 1 until the first volume opens. Without a handler, or on AW_ABORT, it
// gives BR_NoFirstMedium (13); any other answer tries the open again.
int TBackupReader::openFirstVolume()
{
    while (!m_volumes.open()) {
        if (!m_owner.OnNextDisk)
            return fail(BR_NoFirstMedium, QStringLiteral("no first volume"));
        TReaction answer = AW_IGNORE;
        m_owner.OnNextDisk(1, answer);
        if (answer == AW_ABORT)
            return fail(BR_NoFirstMedium, QStringLiteral("no first volume"));
    }
    return BR_OK;
}

// Tar compressed with gzip or zstd is accepted. A failed open means no valid header (8), as does a
// missing listing after the members; a listing that disagrees with what was read gives 9. The
// comment is set only on full success.
int TBackupReader::run(const QString &targetFolder)
{
    if (const int code = openFirstVolume())
        return code;
    m_archive = archive_read_new();
    archive_read_support_filter_gzip(m_archive);
    archive_read_support_filter_zstd(m_archive);
    archive_read_support_format_tar(m_archive);
    if (archive_read_open(m_archive, this, nullptr, readCallback, nullptr) != ARCHIVE_OK)
        return fail(BR_NoValidHeader, QString::fromUtf8(archive_error_string(m_archive)));
    if (const int code = readMembers(targetFolder))
        return code;
    if (!m_listingFound)
        return fail(BR_NoValidHeader, QStringLiteral("the archive has no listing of this program"));
    if (!m_stored.sameMembers(m_read))
        return fail(BR_ArchiveReadError, QStringLiteral("the members differ from the archive's listing"));
    m_owner.m_restoredComment = m_stored.comment;
    return BR_OK;
}

// Only a failure at the first header counts as no valid header; later ones are read errors. A
// failure after the user aborted a volume prompt is a user abort.
int TBackupReader::readMembers(const QString &targetFolder)
{
    bool first = true;
    for (;;) {
        struct archive_entry *entry = nullptr;
        const int status = archive_read_next_header(m_archive, &entry);
        if (status == ARCHIVE_EOF)
            return BR_OK;
        if (status < ARCHIVE_WARN) {
            if (m_volumes.aborted())
                return fail(BR_UserAbort, QString());
            return fail(
                first ? BR_NoValidHeader : BR_ArchiveReadError, QString::fromUtf8(archive_error_string(m_archive)));
        }
        first = false;
        // Folders, links and other entries that are not regular files are skipped and never
        // listed.
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        // Every member goes in by its file name alone, whatever folder it came from.
        const QString name = QFileInfo(QString::fromUtf8(archive_entry_pathname_utf8(entry))).fileName();
        // The listing must be last: any regular member after it fails the restore.
        if (m_listingFound)
            return fail(BR_ArchiveReadError, QStringLiteral("a member follows the listing"));
        // An empty name, such as one from a path ending in a slash, or one starting with a dot is
        // refused as not from this program.
        if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
            return fail(BR_NoValidHeader, QStringLiteral("a member without a plain file name"));
        if (const int code = readMember(name, archive_entry_size(entry), targetFolder))
            return code;
    }
}

// The listing member is never written to the folder. With an empty target folder, members are read
// and hashed without being written, which only checks the archive.
int TBackupReader::readMember(const QString &name, qint64 size, const QString &targetFolder)
{
    const QString listingName = m_owner.ArchiveBaseName + QStringLiteral(".txt");
    const bool isListing = name == listingName;
    std::unique_ptr<TSafeFile> out;
    if (!targetFolder.isEmpty() && !isListing) {
        out = std::make_unique<TSafeFile>(QDir(targetFolder).filePath(name));
        if (!out->Open())
            return fail(BR_TempFileError, out->ErrorText());
    }
    TSha256 hash;
    QByteArray listingText;
    QByteArray chunk(blockSize, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const la_ssize_t got = archive_read_data(m_archive, chunk.data(), size_t(chunk.size()));
        if (got < 0) {
            if (m_volumes.aborted())
                return fail(BR_UserAbort, QString());
            return fail(BR_ArchiveReadError, QString::fromUtf8(archive_error_string(m_archive)));
        }
        if (got == 0)
            break;
        done += got;
        m_sourceBytes += got;
        if (isListing)
            listingText.append(chunk.constData(), got);
        else
            hash.addData(chunk.constData(), got);
        // A short write counts as a full disk when the safe file reports one, else as a temp-file
        // error (11).
        if (out && out->write(chunk.constData(), got) != got)
            return fail(out->DiskFull() ? BR_DiskFull : BR_TempFileError, out->ErrorText());
        if (m_owner.OnNextBlock)
            m_owner.OnNextBlock(name, done, size);
        if (!statistic(targetFolder.isEmpty() ? name : QDir(targetFolder).filePath(name)))
            return fail(BR_UserAbort, QString());
    }
    // A second listing cannot get here, since readMembers refuses any member after the first.
    if (isListing) {
        if (!TBackupListing::fromText(listingText, m_stored))
            return fail(BR_NoValidHeader, QStringLiteral("the listing is not one of this program"));
        m_listingFound = true;
        return BR_OK;
    }
    // Commit comes only after all of the member's data has arrived, so a member cut short is never
    // committed.
    if (out && !out->Commit())
        return fail(out->DiskFull() ? BR_DiskFull : BR_TempFileError, out->ErrorText());
    // The entry records the bytes actually read, not the header's size, so a truncated member
    // fails the listing comparison.
    m_read.entries << TBackupListingEntry {name, done, hash.result()};
    return BR_OK;
}

bool TBackupReader::statistic(const QString &file)
{
    if (!m_owner.OnStatistic)
        return true;
    TBackupStatistic statistic;
    // totalBytes is what the volumes hold, so the percent follows archive bytes read, not file
    // data written.
    statistic.totalBytes = m_volumes.bytesPresent();
    statistic.archiveBytes = m_volumes.bytesRead();
    statistic.sourceBytes = m_sourceBytes;
    statistic.percentDone = percentOf(statistic.archiveBytes, statistic.totalBytes);
    statistic.currentFile = file;
    bool cancel = false;
    m_owner.OnStatistic(statistic, cancel);
    return !cancel;
}
