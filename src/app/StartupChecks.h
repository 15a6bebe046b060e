#pragma once

#include <QString>

// The start-up database checks, run by the main window right after it has logged on:
// the conversion of an older database by the conversion program lying next to this
// program, and the repair of the customer/project selection view. Both report to the
// trace window only; a failure reaches the program-wide handler as an exception.

// Where the conversion program is looked for; empty: the folder of this executable.
inline QString ConversionProgramFolder;

void AttemptDataConversion();
void DetermineDatabaseMaintenance();
// A converted database of an older numbered layout (version 1: no sort keys) is brought
// to the current one in place; the upgrade is idempotent and keeps every row.
void UpgradeConvertedLayout();

// Lists the files of DirectoryScanFolder matching DirectoryScanMask: the word "start"
// begins the listing, any other word continues it; each call returns the next file's
// full path, or an empty text after the last.
inline QString DirectoryScanFolder;
inline QString DirectoryScanMask = QStringLiteral("*");
QString DirectoryScanForFile(const QString &word);

// True for the conversion program's file name in any letter case, with or without an
// extension ("PLDCONVERT.EXE", "pldconvert").
bool IsConversionProgramName(const QString &fileName);
