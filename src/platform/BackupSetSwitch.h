#pragma once

#include <QString>

#include <functional>

// A backup set is the volumes "BASE.001", "BASE.002", ... in one folder. A new set
// replaces the earlier one as a whole: its volumes are written under passing names
// (".BASE.001.part", each synced), then a journal naming how many there are is saved,
// then they are renamed over the earlier set's, the earlier set's extra volumes are
// removed, and only then the journal goes. A switch cut off after its journal was saved
// is finished by the next backup or restore; one cut off before it leaves the earlier set
// and passing volumes that the next backup removes. So the folder holds one complete set,
// old or new, at every moment a reader looks.

QString PassingVolumePath(const QString &folder, const QString &baseName, int number);

// Puts `count` passing volumes in place of the earlier set; false with the reason.
bool SwitchBackupSet(const QString &folder, const QString &baseName, int count, QString *error);

// Finishes a switch that was cut off. True when the folder holds no half-done switch;
// false with the reason (a read-only medium, say).
bool FinishBackupSetSwitch(const QString &folder, const QString &baseName, QString *error);

// Removes passing volumes when no switch of them was begun (a backup that failed).
void DropUnswitchedVolumes(const QString &folder, const QString &baseName);

// Drops a finished volume's pages from the cache, so reading it back reads the medium.
void ForgetCachedFile(const QString &path);

// For tests: called at each point where a backup writes or renames, with its name
// ("volume 2 written", "journal saved", "volume 1 in place", ...), so a test can stop the
// process there.
void SetBackupStepHook(std::function<void(const QString &step)> hook);
void BackupStep(const QString &step);
