#pragma once

// Backup and restore of the generated shop against the common tools doing the same work
// on the same data folder, in the same run. The program's connection must be closed.

// A verified, compressed backup divided by `tar czf` of the data folder's files.
double BackupThroughputRatio(double *backupSeconds);
// A restore of that backup divided by `tar xzf` of the same files.
double RestoreRatio(double *restoreSeconds);
