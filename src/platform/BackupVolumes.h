#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TSafeFile;

// The byte stream of an archive cut into numbered volume files, and read back from them
// in order. Volumes are plain pieces of one compressed stream, so joining them with
// `cat` gives the whole archive.

// Writes the stream into volumes named by `pathOf(number)`, starting a new volume when
// one holds `volumeSize` bytes (0: never).
class TVolumeWriter
{
public:
    using PathOf = std::function<QString(int number)>;
    // Asked before volume 2, 3, ... is started; false stops the backup.
    using AskForVolume = std::function<bool(int number)>;

    TVolumeWriter(PathOf pathOf, qint64 volumeSize, AskForVolume ask);
    ~TVolumeWriter();

    bool write(const char *data, qint64 size);
    bool close();
    // The result code of the failure that stopped writing (0 when none).
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    qint64 bytesWritten() const { return m_total; }
    const QStringList &volumes() const { return m_volumes; }

private:
    bool startVolume();
    bool finishVolume();
    bool fail(int code, const QString &text);

    PathOf m_pathOf;
    qint64 m_volumeSize;
    AskForVolume m_ask;
    std::unique_ptr<TSafeFile> m_file;
    qint64 m_inVolume = 0;
    qint64 m_total = 0;
    QStringList m_volumes;
    int m_errorCode = 0;
    QString m_errorText;
};

// Reads the volumes `pathOf(1)`, `pathOf(2)`, ... as one stream. A volume that is missing
// while the one before it was full is asked for through `ask` when given; without it, or
// at any other point, the stream simply ends there (the decompressor then reports the
// archive as cut short).
class TVolumeReader
{
public:
    using PathOf = std::function<QString(int number)>;
    using AskForVolume = std::function<bool(int number)>;

    TVolumeReader(PathOf pathOf, AskForVolume ask);
    ~TVolumeReader();

    // Opens the first volume; false when it is not there.
    bool open();
    // Reads up to `capacity` bytes; 0 at the end, -1 on a read failure.
    qint64 read(char *buffer, qint64 capacity);
    qint64 bytesRead() const { return m_total; }
    // The bytes of the volumes present when the reader was opened.
    qint64 bytesPresent() const { return m_present; }
    bool aborted() const { return m_aborted; }

private:
    bool nextVolume();

    PathOf m_pathOf;
    AskForVolume m_ask;
    std::unique_ptr<QFile> m_file;
    int m_number = 0;
    qint64 m_firstSize = 0;
    qint64 m_total = 0;
    qint64 m_present = 0;
    bool m_aborted = false;
};
