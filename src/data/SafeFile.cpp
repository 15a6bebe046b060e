/*
 * Writes a file by streaming into a uniquely named hidden temporary beside the target, then, on
 * Commit, flushing, syncing, closing and renaming it over the target and syncing the folder.
 * Writes go through a 64 KiB buffer. Any failure marks the file failed, deletes the temporary and
 * records a message, after which writes and Commit refuse. A process-wide TSaveFaults plan makes a
 * chosen step or byte offset fail with a chosen error. Temporaries left by interrupted saves are
 * recognised by name and removed once they are more than a minute old.
 */
#include "data/SafeFile.h"

#include "data/FileFaults.h"
#include "trace/Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both the write buffer's capacity and the copy chunk size; a single write at least this large
// bypasses the buffer.
constexpr qint64 BufferSize = 64 * 1024;
const QString SavingMark = QStringLiteral(".saving-");

TSaveFaults &faults()
{
    static TSaveFaults planned;
    return planned;
}

bool stepFails(const char *step)
{
    return faults().failStep == QLatin1String(step);
}

// For the target "/d/A.TXT" this gives "/d/.A.TXT.saving-" plus the first six base-36 digits of a
// random 64-bit number. The leading dot hides the file, and SavingMark lets IsSaveLeftOver find
// it.
QString temporaryName(const QString &target)
{
    const QFileInfo info(target);
    const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36).left(6);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + SavingMark + suffix);
}

} // namespace

// A rename is only lasting once the folder that holds the name is on the disk.
int SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // EINVAL, meaning the file system cannot sync a folder, counts as success; otherwise the errno
    // is returned, or 0.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

TSafeFile::TSafeFile(const QString &target, QObject *parent) : QIODevice(parent), m_target(target) { }

TSafeFile::~TSafeFile()
{
    Cancel();
}

// Always returns false, so callers can return its result directly. ENOSPC and EDQUOT give the
// disk-full message and set DiskFull; every failure removes the temporary.
bool TSafeFile::fail(const QString &verb, int error)
{
    m_failed = true;
    m_diskFull = error == ENOSPC || error == EDQUOT;
    removeTemporary();
    const QString systemText = QString::fromLocal8Bit(std::strerror(error));
    if (m_diskFull)
        m_errorText = QStringLiteral("Cannot %1 file \"%2\": the disk is full. %3").arg(verb, m_target, systemText);
    else
        m_errorText = CannotWriteFileMessage(verb, m_target, systemText);
    setErrorString(m_errorText);
    return false;
}

// Each step checks its own state, so a later call, as from the destructor after a failure or a
// Commit, does nothing more.
void TSafeFile::removeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

// Fails before creating anything when the target exists but cannot be written. O_EXCL makes a name
// collision fail with EEXIST, which retries with a new random suffix, giving up after about a
// hundred collisions.
bool TSafeFile::Open()
{
    const QFileInfo existing(m_target);
    if (existing.exists() && !existing.isWritable())
        return fail(QStringLiteral("create"), EACCES);
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = temporaryName(m_target);
        m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
            m_temporary.clear();
            return fail(QStringLiteral("create"), errno);
        }
    }
    // A replaced file keeps who may read it.
    struct stat info
    {
    };
    // Copies the permission bits of an existing target; a new target gets 0666 less the umask.
    if (::stat(QFile::encodeName(m_target).constData(), &info) == 0)
        ::fchmod(m_fd, info.st_mode & 07777);
    m_buffer.reserve(BufferSize);
    // Unbuffered, because TSafeFile does its own buffering.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

// With 60 KiB buffered, a 10 KiB write flushes the 60 KiB first and then buffers the 10 KiB, while
// a 100 KiB write flushes and then goes straight to the file.
qint64 TSafeFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return -1;
    if (size >= BufferSize)
        return writeOut(data, size) ? size : -1;
    m_buffer.append(data, size);
    return size;
}

bool TSafeFile::flushBuffer()
{
    const bool written = writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0);
    return written;
}

bool TSafeFile::writeOut(const char *data, qint64 size)
{
    const TSaveFaults &planned = faults();
    while (size > 0) {
        qint64 part = size;
        // When this write would pass failAtByte, only the bytes up to it are written, then the
        // planned error is reported as if the disk had stopped there. For example, with failAtByte
        // 100, 90 bytes written and 30 to write, 10 are written and the write fails.
        const bool faulty = planned.failAtByte >= 0 && m_written + size > planned.failAtByte;
        if (faulty)
            part = planned.failAtByte - m_written;
        const ssize_t done = part > 0 ? ::write(m_fd, data, size_t(part)) : 0;
        // A write interrupted by a signal is retried.
        if (done < 0 && errno == EINTR)
            continue;
        // A write of zero bytes without a planned fault is reported as EIO, so the loop cannot
        // spin.
        if (done < 0 || (done == 0 && !faulty))
            return fail(QStringLiteral("write"), done < 0 ? errno : EIO);
        m_written += done;
        data += done;
        size -= done;
        if (faulty && m_written >= planned.failAtByte)
            return fail(QStringLiteral("write"), planned.error);
    }
    return true;
}

// The order is flush, sync the data, close, rename, then sync the folder.
bool TSafeFile::Commit()
{
    if (m_failed || m_fd < 0)
        return false;
    const QString write = QStringLiteral("write");
    if (!flushBuffer())
        return false;
    if (stepFails("sync") || ::fsync(m_fd) != 0)
        return fail(write, stepFails("sync") ? faults().error : errno);
    const int fd = m_fd;
    // m_fd is cleared before close, so removeTemporary does not close it a second time after a
    // failed close.
    m_fd = -1;
    if (::close(fd) != 0 || stepFails("close"))
        return fail(write, stepFails("close") ? faults().error : errno);
    if (stepFails("rename")
        || ::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(QStringLiteral("replace"), stepFails("rename") ? faults().error : errno);
    // Once renamed, the temporary's name is the target, so it is cleared first; a failed folder
    // sync then leaves the new target in place.
    m_temporary.clear();
    QIODevice::close();
    if (const int error = SyncFolder(QFileInfo(m_target).absolutePath()))
        return fail(write, error);
    return true;
}

void TSafeFile::Cancel()
{
    removeTemporary();
}

// On any failure the stored message is thrown, and the temporary is already gone.
void SaveFile(const QString &target, const QByteArray &bytes)
{
    TSafeFile file(target);
    if (!file.Open() || file.write(bytes) != bytes.size() || !file.Commit())
        throw EPelidor(file.ErrorText());
}

// A source that cannot be read and a target that cannot be written give different results, and the
// write side carries the disk-full flag. On every early return, out's destructor removes the
// temporary.
TCopyResult SaveCopyOfFile(const QString &source, const QString &target)
{
    QFile in(source);
    TSafeFile out(target);
    const auto unreadable = [&] {
        return TCopyResult {
            false, true, false, QStringLiteral("Cannot read file \"%1\". %2").arg(source, in.errorString())};
    };
    const auto unwritten = [&] { return TCopyResult {false, false, out.DiskFull(), out.ErrorText()}; };
    if (!in.open(QIODevice::ReadOnly))
        return unreadable();
    if (!out.Open())
        return unwritten();
    QByteArray chunk(BufferSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(chunk.data(), chunk.size());
        if (got < 0)
            return unreadable();
        if (got == 0)
            break;
        if (out.write(chunk.constData(), got) != got)
            return unwritten();
    }
    return out.Commit() ? TCopyResult {} : unwritten();
}

// Two forms match: this file's own ".name.saving-" temporaries, and names such as
// "NAME.TXT.abc123", which match only when the file without the six characters exists beside them.
bool IsSaveLeftOver(const QString &folder, const QString &fileName)
{
    if (fileName.startsWith(QLatin1Char('.')) && fileName.contains(SavingMark))
        return true;
    // Qt's QSaveFile wrote the text tables here before; its names carry six random letters.
    static const QRegularExpression qtSaveName(
        QStringLiteral("^(.+\\.(TXT|SCH))\\.[A-Za-z0-9]{6}$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = qtSaveName.match(fileName);
    return match.hasMatch() && QFileInfo(QDir(folder).filePath(match.captured(1))).isFile();
}

void RemoveSaveLeftOvers(const QString &folder)
{
    // Files changed within the last minute are left alone, since a save may still be writing them.
    const QDateTime recent = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (file.lastModified() < recent && IsSaveLeftOver(folder, file.fileName()))
            QFile::remove(file.filePath());
    }
}

// Replaces the whole process-wide plan; ClearSaveFaults sets it back to the defaults.
void SetSaveFaults(const TSaveFaults &planned)
{
    faults() = planned;
}

void ClearSaveFaults()
{
    faults() = TSaveFaults {};
}
