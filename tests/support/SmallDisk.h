#pragma once
// A real small file system for the tests of a full disk: a tmpfs of a few hundred KB
// mounted on a fresh folder, filled by a filler file so that only so many bytes stay
// free. Mounting needs root; where it cannot be done, `Reason` says why and the test
// skips that part (the write-fault seam of SafeFile.h still covers the logic).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/statvfs.h>

class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes)
    {
        if (!m_folder.isValid()) {
            m_reason = QStringLiteral("no temporary folder");
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_folder.path()});
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            m_reason = QStringLiteral("cannot mount a small tmpfs here (needs root): ")
                + QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder.path()});
    }

    bool Mounted() const { return m_mounted; }
    const QString &Reason() const { return m_reason; }
    QString Path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_folder.path() : m_folder.filePath(name);
    }

    qint64 FreeBytes() const
    {
        struct statvfs info
        {
        };
        if (::statvfs(QFile::encodeName(m_folder.path()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }

    // Grows the filler until no more than `bytes` stay free (the file system counts in
    // pages, so the rest is rounded down to one); false when it cannot.
    bool LeaveFree(qint64 bytes)
    {
        QFile filler(Path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::Append))
            return false;
        const qint64 grow = FreeBytes() - bytes;
        if (grow > 0 && filler.write(QByteArray(grow, 'f')) != grow)
            return false;
        return filler.flush();
    }
    void RemoveFiller() { QFile::remove(Path(QStringLiteral("filler"))); }

private:
    QTemporaryDir m_folder;
    QString m_reason;
    bool m_mounted = false;
};
