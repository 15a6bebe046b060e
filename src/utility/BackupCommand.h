#pragma once

#include <QString>

// Backup and restore from the command line, for a nightly job: no window, no question,
// progress and the outcome on standard error, the result code as the return value.
// The program paths must be set.
int RunBackupCommand(const QString &destination, qint64 volumeSize);
int RunRestoreCommand(const QString &source);
