/*
 * Offers the folders a backup can go to. BackupPlaces returns the list from the source set by
 * SetBackupPlacesSource when that function is not empty; otherwise it scans the mounted volumes.
 * It skips invalid, unready, read-only, system and unwritable volumes, and the volume holding the
 * home folder. The result lists removable mounts first, then the home folder, then the rest.
 */
#include "utility/BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

std::function<QList<TBackupPlace>()> &placesSource()
{
    // Empty by default; SetBackupPlacesSource fills or clears it.
    static std::function<QList<TBackupPlace>()> source;
    return source;
}

// Pseudo and system file systems hold no backups even when they are writable.
bool isSystemVolume(const QStorageInfo &volume)
{
    // A volume is excluded either by its file system type or by a root under one of these system
    // prefixes.
    static const QStringList pseudo {QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"), QStringLiteral("proc"),
        QStringLiteral("sysfs"), QStringLiteral("overlay"), QStringLiteral("squashfs"), QStringLiteral("efivarfs")};
    const QString root = volume.rootPath();
    return pseudo.contains(QString::fromLatin1(volume.fileSystemType())) || root.startsWith(QLatin1String("/proc"))
        || root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev"))
        || root.startsWith(QLatin1String("/run/user")) || root.startsWith(QLatin1String("/boot"))
        || root.startsWith(QLatin1String("/snap"));
}

bool isRemovable(const QStorageInfo &volume)
{
    const QString root = volume.rootPath();
    // Roots under these prefixes count as removable and are listed before the home folder.
    return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))
        || root.startsWith(QLatin1String("/mnt/"));
}

TBackupPlace placeOf(const QStorageInfo &volume)
{
    const QString name = volume.displayName();
    const QString root = volume.rootPath();
    // The caption is "name (root)" unless the display name already equals the root, e.g. "USB
    // (/media/u/USB)", or just "/data".
    return {name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root};
}

QList<TBackupPlace> machinePlaces()
{
    QList<TBackupPlace> removable;
    QList<TBackupPlace> others;
    const QString home = QDir::homePath();
    const QString homeVolume = QStorageInfo(home).rootPath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // The checks run in order: validity and readiness first, then the read-only flag, then the
        // system filter.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly() || isSystemVolume(volume))
            continue;
        // The home folder stands for the volume that holds it.
        if (!QFileInfo(volume.rootPath()).isWritable() || volume.rootPath() == homeVolume)
            continue;
        (isRemovable(volume) ? removable : others) << placeOf(volume);
    }
    QList<TBackupPlace> places = removable;
    // The home folder is always added, with no writability check, so the list is never empty.
    places << TBackupPlace {QStringLiteral("Home folder (%1)").arg(home), home};
    places << others;
    return places;
}

} // namespace

QList<TBackupPlace> BackupPlaces()
{
    return placesSource() ? placesSource()() : machinePlaces();
}

void SetBackupPlacesSource(std::function<QList<TBackupPlace>()> source)
{
    placesSource() = std::move(source);
}
