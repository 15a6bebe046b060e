#pragma once

#include "utility/ExportFile.h"

#include <QString>

// The export without a window, for a monthly job: opens the home's database, writes the
// file and returns 0, or prints why it could not on standard error and returns 1.
// The program paths and the locale values must be set.
int RunExportCommand(TExportType type, const QString &fileName, TExportFields fields);
