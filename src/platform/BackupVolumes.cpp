/*
 * Splits an archive's byte stream across numbered volume files and joins it back. TVolumeWriter
 * opens a volume when the first byte arrives and again whenever the current one is full,
 * committing the finished volume before asking for and opening the next. It records the first
 * failure, after which write and close refuse further work. TVolumeReader measures the volumes
 * present, serves reads from the current file and moves to the next number at each end of file,
 * asking for a missing volume only after a full one.
 */
#include "platform/BackupVolumes.h"

#include "platform/BackupArchive.h"
#include "platform/BackupSetSwitch.h"

#include "data/SafeFile.h"

#include <QFileInfo>

TVolumeWriter::TVolumeWriter(PathOf pathOf, qint64 volumeSize, AskForVolume ask)
    : m_pathOf(std::move(pathOf)), m_volumeSize(volumeSize), m_ask(std::move(ask))
{ }

TVolumeWriter::~TVolumeWriter() = default;

// Keeps only the first failure's code and text, so a follow-on failure does not hide the cause; it
// always returns false so callers can return it directly.
bool TVolumeWriter::fail(int code, const QString &text)
{
    if (m_errorCode == 0) {
        m_errorCode = code;
        m_errorText = text;
    }
    return false;
}

// A volume is written only once it is on the medium, whole, not in a cache.
bool TVolumeWriter::finishVolume()
{
    if (!m_file->Commit())
        return fail(m_file->DiskFull() ? BR_DiskFull : BR_WriteError, m_file->ErrorText());
    BackupStep(QStringLiteral("volume %1 written").arg(m_volumes.size()));
    return true;
}

bool TVolumeWriter::startVolume()
{
    // m_volumes holds the paths started so far, so its size plus one is the new volume's number.
    // For example, when volume 1 fills, it is committed, then ask(2) runs, then volume 2 opens.
    const int number = m_volumes.size() + 1;
    if (number > 1) {
        if (!finishVolume())
            return false;
        if (m_ask && !m_ask(number))
            return fail(BR_UserAbort, QString());
    }
    const QString path = m_pathOf(number);
    m_file = std::make_unique<TSafeFile>(path);
    if (!m_file->Open())
        return fail(m_file->DiskFull() ? BR_DiskFull : BR_CreateError, m_file->ErrorText());
    // The path is recorded only after Open succeeds, so volumes() lists only volumes that were
    // created.
    m_volumes << path;
    m_inVolume = 0;
    return true;
}

bool TVolumeWriter::write(const char *data, qint64 size)
{
    if (m_errorCode != 0)
        return false;
    while (size > 0) {
        // With volumeSize 0, every byte goes into the single first volume.
        if (!m_file || (m_volumeSize > 0 && m_inVolume >= m_volumeSize)) {
            if (!startVolume())
                return false;
        }
        // For example, with volumeSize 100, 70 bytes already in the volume and 50 to write, 30 go
        // here and a new volume takes the other 20.
        const qint64 room = m_volumeSize > 0 ? m_volumeSize - m_inVolume : size;
        const qint64 part = qMin(room, size);
        if (m_file->write(data, part) != part)
            return fail(m_file->DiskFull() ? BR_DiskFull : BR_WriteError, m_file->ErrorText());
        m_inVolume += part;
        m_total += part;
        data += part;
        size -= part;
    }
    return true;
}

bool TVolumeWriter::close()
{
    if (m_errorCode != 0)
        return false;
    // An archive that wrote no byte still gets one empty volume, so a closed set always has volume
    // 1.
    if (!m_file && !startVolume())
        return false;
    return finishVolume();
}

TVolumeReader::TVolumeReader(PathOf pathOf, AskForVolume ask) : m_pathOf(std::move(pathOf)), m_ask(std::move(ask)) { }

TVolumeReader::~TVolumeReader() = default;

bool TVolumeReader::open()
{
    // Sums the sizes of consecutive volumes from 1 up to the first gap, before anything is read.
    for (int number = 1; QFileInfo::exists(m_pathOf(number)); ++number)
        m_present += QFileInfo(m_pathOf(number)).size();
    m_file = std::make_unique<QFile>(m_pathOf(1));
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    m_number = 1;
    // The first volume's size stands for a full volume; nextVolume compares against it to tell a
    // full volume from the shorter last one.
    m_firstSize = m_file->size();
    return true;
}

bool TVolumeReader::nextVolume()
{
    // A volume shorter than the first is the set's last, so a missing successor ends the stream
    // rather than being asked for. After an ask that returns true, the same path is checked again.
    const bool previousFull = m_file->size() == m_firstSize;
    const QString path = m_pathOf(m_number + 1);
    while (!QFileInfo::exists(path)) {
        if (!previousFull || !m_ask)
            return false;
        if (!m_ask(m_number + 1)) {
            m_aborted = true;
            return false;
        }
    }
    auto next = std::make_unique<QFile>(path);
    if (!next->open(QIODevice::ReadOnly))
        return false;
    m_file = std::move(next);
    ++m_number;
    return true;
}

qint64 TVolumeReader::read(char *buffer, qint64 capacity)
{
    if (!m_file)
        return 0;
    // Moves past an exhausted volume to the next one, so 0 is returned only when no further volume
    // opens; a refused ask turns that end into -1.
    for (;;) {
        const qint64 got = m_file->read(buffer, capacity);
        if (got < 0)
            return -1;
        if (got > 0) {
            m_total += got;
            return got;
        }
        if (!nextVolume())
            return m_aborted ? -1 : 0;
    }
}
