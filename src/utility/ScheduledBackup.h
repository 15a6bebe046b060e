#pragma once

#include <QDateTime>
#include <QString>

// The nightly backup the user's timer runs (pelidor --scheduled-backup): a verified
// backup into a new dated set under the folder of the settings file, then the oldest
// sets beyond the number kept are removed. Never two at once on one home. What it did
// goes to standard error and to its log in the program home. The program paths must be
// set.
//
//   [Backup]
//   Folder=/media/backup/shop      where the sets go (required)
//   Keep=14                        how many sets are kept, the new one included

inline constexpr int DefaultBackupSetsKept = 14;

struct TScheduledBackupSettings
{
    QString folder;
    int keep = DefaultBackupSetsKept;
    QString error; // why the settings cannot be used, empty when they can
};
TScheduledBackupSettings ReadScheduledBackupSettings();

// Returns 0, or non-zero after a failure (the backup's result code where it failed).
int RunScheduledBackup();

QString ScheduledBackupLogFile();

// The outcome of the last scheduled run, as its log has it; `when` is invalid when none ran.
struct TScheduledBackupOutcome
{
    QDateTime when;
    bool succeeded = false;
    QString text;
};
TScheduledBackupOutcome LastScheduledBackup();
