/*
 * Carries out one backup through TUBackPro's settings and events. run scans the include patterns,
 * finishes or clears any earlier switch in the destination, and writes a gzip-compressed pax tar
 * whose bytes writeCallback hands to a TVolumeWriter under passing names. A listing with each
 * member's size and SHA-256 is appended, the passing volumes are read back by a TBackupReader and
 * compared, and only then is the set switched. Every failure goes through fail, which keeps the
 * first detail on the owner and returns the result code.
 */
#include "platform/BackupWriter.h"

#include "platform/BackupReader.h"
#include "platform/BackupSetSwitch.h"
#include "platform/Sha256.h"
#include "trace/ProgramClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>


namespace {

// Each read from a source file takes at most 256 KiB, and progress is reported after each read.
constexpr qint64 blockSize = 256 * 1024;

// libarchive's write callback with the TBackupWriter as client data; returning -1 makes libarchive
// fail the call, and archiveFailure then prefers the volume writer's own code.
la_ssize_t writeCallback(struct archive *, void *self, const void *buffer, size_t length)
{
    if (!static_cast<TBackupWriter *>(self)->writeBytes(buffer, qint64(length)))
        return -1;
    return la_ssize_t(length);
}

// An empty whole counts as done. For example, 300 of 1200 bytes gives 25, and the result stays
// within 0 to 100 if files grew since the scan.
int percentOf(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 100;
    return int(qBound(qint64(0), part * 100 / whole, qint64(100)));
}

} // namespace

TBackupWriter::TBackupWriter(TUBackPro &owner) : m_owner(owner), m_destination(QDir::cleanPath(owner.BackupDestination))
{ }

// m_archive is created only in openArchive, so a writer that stopped earlier has nothing to free.
TBackupWriter::~TBackupWriter()
{
    if (m_archive)
        archive_write_free(m_archive);
}

int TBackupWriter::fail(int code, const QString &detail)
{
    // Keeps only the first detail, so an inner failure's text is not replaced by a later, more
    // general one.
    if (m_owner.m_errorDetail.isEmpty())
        m_owner.m_errorDetail = detail;
    return code;
}

QString TBackupWriter::finalVolume(int number) const
{
    return TUBackPro::VolumePath(m_destination, m_owner.ArchiveBaseName, number);
}

QString TBackupWriter::passingVolume(int number) const
{
    return PassingVolumePath(m_destination, m_owner.ArchiveBaseName, number);
}

int TBackupWriter::run()
{
    // Checked before anything is scanned or created on disk.
    if (m_owner.ArchiveBaseName.isEmpty() || m_owner.BackupDestination.isEmpty() || m_owner.IncludeNames.isEmpty())
        return fail(BR_IllegalParameters, QStringLiteral("no base name, destination or files"));
    if (const int code = scan())
        return code;
    if (!QDir().mkpath(m_destination))
        return fail(BR_CreateError, QStringLiteral("cannot create ") + m_destination);
    // An earlier backup cut off while it switched sets is finished first: its passing
    // volumes are about to be overwritten.
    QString switchError;
    if (!FinishBackupSetSwitch(m_destination, m_owner.ArchiveBaseName, &switchError))
        return fail(BR_WriteError, switchError);
    // Leftover passing volumes from a backup that failed before its switch are cleared, so no
    // stale one follows the new set's last volume.
    DropUnswitchedVolumes(m_destination, m_owner.ArchiveBaseName);
    if (const int code = askForFirstDisk())
        return code;
    // Each stage runs only when the one before returned BR_OK. The final drop removes passing
    // volumes after a failed write or verify, but keeps them when a failed switch left its
    // journal.
    int code = writeArchive();
    if (code == BR_OK)
        code = verify();
    if (code == BR_OK)
        code = putVolumesInPlace();
    DropUnswitchedVolumes(m_destination, m_owner.ArchiveBaseName);
    return code;
}

int TBackupWriter::scan()
{
    for (const QString &include : m_owner.IncludeNames) {
        if (const int code = scanFolder(include))
            return code;
    }
    // The answer stays AW_IGNORE when no handler is set or the handler leaves it; only AW_ABORT
    // stops.
    TReaction answer = AW_IGNORE;
    if (m_owner.OnEndFileScan)
        m_owner.OnEndFileScan(answer);
    return answer == AW_ABORT ? fail(BR_UserAbort, QString()) : BR_OK;
}

int TBackupWriter::scanFolder(const QString &include)
{
    const QFileInfo pattern(include);
    const QString folder = pattern.path();
    // "*.*" means every file, also those without an extension.
    const QString mask = pattern.fileName() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.fileName();
    TReaction answer = AW_IGNORE;
    if (m_owner.OnStartFileScan)
        m_owner.OnStartFileScan(folder, answer);
    if (answer == AW_ABORT)
        return fail(BR_UserAbort, QString());
    if (!QFileInfo(folder).isDir())
        return fail(BR_IllegalParameters, folder + QStringLiteral(" is not a folder"));
    const QFileInfoList files = QDir(folder).entryInfoList({mask}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        answer = AW_IGNORE;
        if (m_owner.OnScanNextFile)
            m_owner.OnScanNextFile(file.absoluteFilePath(), answer);
        if (answer == AW_ABORT)
            return fail(BR_UserAbort, QString());
        m_files << file;
        // The scanned total is the basis of the percentage and the remaining bytes.
        m_totalBytes += file.size();
    }
    return BR_OK;
}

int TBackupWriter::askForFirstDisk()
{
    // Asks for disk 1 only when both the setting and the event are present.
    if (!m_owner.AskForFirstDisk || !m_owner.OnNextDisk)
        return BR_OK;
    TReaction answer = AW_IGNORE;
    m_owner.OnNextDisk(1, answer);
    return answer == AW_ABORT ? fail(BR_UserAbort, QString()) : BR_OK;
}

bool TBackupWriter::writeBytes(const void *data, qint64 size)
{
    return m_volumes->write(static_cast<const char *>(data), size);
}

int TBackupWriter::openArchive()
{
    // Volumes are written under passing names. The ask callback runs for volume 2 on and lets
    // writing go on unless the user aborts, or at once when asking is off.
    m_volumes
        = std::make_unique<TVolumeWriter>([this](int number) { return passingVolume(number); }, m_owner.VolumeSize,
            [this](int number) {
                if (!m_owner.AskForEachVolume || !m_owner.OnNextDisk)
                    return true;
                TReaction answer = AW_IGNORE;
                m_owner.OnNextDisk(number, answer);
                return answer != AW_ABORT;
            });
    m_archive = archive_write_new();
    // The level is clamped to gzip's 1 to 9, e.g. 0 becomes 1 and 12 becomes 9.
    const QByteArray level = QByteArray::number(qBound(1, m_owner.CompressionLevel, 9));
    if (archive_write_set_format_pax_restricted(m_archive) != ARCHIVE_OK
        || archive_write_add_filter_gzip(m_archive) != ARCHIVE_OK
        || archive_write_set_filter_option(m_archive, "gzip", "compression-level", level.constData()) != ARCHIVE_OK)
        return fail(BR_CompressError, QString::fromUtf8(archive_error_string(m_archive)));
    // No padding after the compressed stream: the volumes joined are exactly the .tar.gz.
    archive_write_set_bytes_in_last_block(m_archive, 1);
    // There are no open or close callbacks, because the TVolumeWriter opens and commits its own
    // files.
    if (archive_write_open(m_archive, this, nullptr, writeCallback, nullptr) != ARCHIVE_OK)
        return archiveFailure();
    return BR_OK;
}

int TBackupWriter::archiveFailure()
{
    // A failure the volume writer recorded, such as a full disk or a user abort, is reported in
    // preference to libarchive's text.
    if (m_volumes && m_volumes->errorCode() != 0)
        return fail(m_volumes->errorCode(), m_volumes->errorText());
    return fail(BR_CompressError, QString::fromUtf8(archive_error_string(m_archive)));
}

int TBackupWriter::writeArchive()
{
    if (const int code = openArchive())
        return code;
    for (const QFileInfo &file : std::as_const(m_files)) {
        if (const int code = writeMember(file))
            return code;
    }
    if (const int code = writeListing())
        return code;
    // archive_write_close flushes the rest of the gzip stream through writeCallback, and only
    // after it does close commit the last volume.
    if (archive_write_close(m_archive) != ARCHIVE_OK)
        return archiveFailure();
    if (!m_volumes->close())
        return archiveFailure();
    // The compressor holds back what it has not yet written; only now are the archive's
    // bytes all counted, for the compression figure the last statistic shows.
    if (!m_files.isEmpty() && !statistic(m_files.last().absoluteFilePath()))
        return fail(BR_UserAbort, QString());
    return BR_OK;
}

namespace {

// Frees the entry on every return path of the writers below.
struct EntryGuard
{
    struct archive_entry *entry = archive_entry_new();
    ~EntryGuard() { archive_entry_free(entry); }
};

void describeEntry(struct archive_entry *entry, const QString &name, qint64 size, const QDateTime &modified)
{
    // Members are stored under their bare file names as regular files with mode 0644 and
    // whole-second modification times.
    archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
    archive_entry_set_size(entry, size);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_mtime(entry, modified.toSecsSinceEpoch(), 0);
}

// Asks the event what to do about a file that cannot be opened or read.
TReaction askAbout(const std::function<void(const QString &, TReaction &)> &event, const QString &file)
{
    // Without an event the answer stays AW_ABORT, so a file that cannot be opened or read stops
    // the backup.
    TReaction answer = AW_ABORT;
    if (event)
        event(file, answer);
    return answer;
}

} // namespace

int TBackupWriter::writeMember(const QFileInfo &info)
{
    QFile file(info.absoluteFilePath());
    // Tries again on any answer other than ignore or abort; ignore leaves the file out of both the
    // archive and the listing.
    while (!file.open(QIODevice::ReadOnly)) {
        const TReaction answer = askAbout(m_owner.OnCantOpenFile, file.fileName());
        if (answer == AW_IGNORE)
            return BR_OK;
        if (answer == AW_ABORT)
            return fail(m_owner.OnCantOpenFile ? BR_UserAbort : BR_FileHeldOpen, file.fileName());
    }
    // The size is read from the open file: the member header must hold what follows it.
    const qint64 size = file.size();
    EntryGuard header;
    describeEntry(header.entry, info.fileName(), size, info.lastModified());
    if (archive_write_header(m_archive, header.entry) != ARCHIVE_OK)
        return archiveFailure();
    TSha256 hash;
    QByteArray chunk(blockSize, Qt::Uninitialized);
    qint64 done = 0;
    // Reads no more than the header announced, so bytes added after opening are not written. A
    // file that shrank returns 0, which is asked about like a read error.
    while (done < size) {
        const qint64 got = file.read(chunk.data(), qMin(blockSize, size - done));
        if (got <= 0) {
            const TReaction answer = askAbout(m_owner.OnCantReadFromFile, file.fileName());
            // A retry repeats the read at the same position.
            if (answer == AW_RETRY)
                continue;
            return fail(
                answer == AW_ABORT && m_owner.OnCantReadFromFile ? BR_UserAbort : BR_ReadError, file.fileName());
        }
        if (archive_write_data(m_archive, chunk.constData(), size_t(got)) != got)
            return archiveFailure();
        hash.addData(chunk.constData(), got);
        done += got;
        m_sourceBytes += got;
        if (m_owner.OnNextBlock)
            m_owner.OnNextBlock(file.fileName(), done, size);
        if (!statistic(file.fileName()))
            return fail(BR_UserAbort, QString());
    }
    // The entry is added only after every byte went out, so skipped or failed files are never
    // listed.
    m_listing.entries << TBackupListingEntry {info.fileName(), size, hash.result()};
    return BR_OK;
}

int TBackupWriter::writeListing()
{
    m_listing.comment = m_owner.Comment;
    const QByteArray text = m_listing.toText();
    EntryGuard header;
    // The listing goes last, as BASE.txt, stamped with the program clock's time.
    describeEntry(header.entry, m_owner.ArchiveBaseName + QStringLiteral(".txt"), text.size(), ProgramNow());
    if (archive_write_header(m_archive, header.entry) != ARCHIVE_OK
        || archive_write_data(m_archive, text.constData(), size_t(text.size())) != text.size())
        return archiveFailure();
    return BR_OK;
}

bool TBackupWriter::statistic(const QString &file)
{
    // Without a handler the backup is never cancelled here; with one, a set cancel returns false.
    if (!m_owner.OnStatistic)
        return true;
    TBackupStatistic statistic;
    statistic.totalBytes = m_totalBytes;
    statistic.sourceBytes = m_sourceBytes;
    // Counts the compressed bytes the volumes have accepted so far.
    statistic.archiveBytes = m_volumes ? m_volumes->bytesWritten() : 0;
    statistic.percentDone = percentOf(m_sourceBytes, m_totalBytes);
    statistic.currentFile = file;
    bool cancel = false;
    m_owner.OnStatistic(statistic, cancel);
    return !cancel;
}

int TBackupWriter::verify()
{
    // Read back what is on the medium, without the events: the user already saw the
    // data go by once, and the reader must not ask for volumes.
    TUBackPro quiet;
    quiet.ArchiveBaseName = m_owner.ArchiveBaseName;
    for (const QString &volume : m_volumes->volumes())
        ForgetCachedFile(volume);
    // The reader is pointed at the passing names, since nothing is in place yet.
    TBackupReader reader(quiet, [this](int number) { return passingVolume(number); });
    // An empty target folder makes the reader check the members without writing them anywhere.
    const int code = reader.run(QString());
    // Both directions are compared: the stored listing against the members written, and those
    // against the members actually read.
    if (code != BR_OK || !reader.storedListing().sameMembers(m_listing) || !m_listing.sameMembers(reader.readListing()))
        return fail(BR_VerifyError, quiet.LastErrorDetail());
    return BR_OK;
}

int TBackupWriter::putVolumesInPlace()
{
    QString error;
    // The switch journals this count before it renames anything.
    if (!SwitchBackupSet(m_destination, m_owner.ArchiveBaseName, int(m_volumes->volumes().size()), &error))
        return fail(BR_WriteError, error);
    return BR_OK;
}
