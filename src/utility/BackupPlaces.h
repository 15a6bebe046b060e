#pragma once

#include <QList>
#include <QString>

#include <functional>

// The places a shop keeps its backups: the mounted volumes the user can write to,
// removable media first, then the home folder and the other writable mounts.
struct TBackupPlace
{
    QString caption; // as the list shows it
    QString folder; // the folder the volumes are written to or read from
};

QList<TBackupPlace> BackupPlaces();

// Tests give the screens a machine of their own; an empty function puts the real one back.
void SetBackupPlacesSource(std::function<QList<TBackupPlace>()> source);
