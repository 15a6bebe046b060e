#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The dated backup sets a nightly backup keeps in its folder, one subfolder each, named
// by the time the set was made ("2026-03-14_02-30-00"), so their names sort by age.
// Nothing else in the folder is ever counted or removed.

QString BackupSetName(const QDateTime &made);
bool IsBackupSetName(const QString &name);
// The sets in `folder`, oldest first.
QStringList BackupSets(const QString &folder);
// Removes the oldest sets until `keep` are left; returns the names removed. Call it only
// after the newest set has been verified. A set that cannot be removed stops the pruning
// and is named in `error`.
QStringList PruneBackupSets(const QString &folder, int keep, QString &error);
