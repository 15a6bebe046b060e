#pragma once

#include <QString>

// Putting a restored data folder in place so that a crash at any moment leaves either
// the old or the new data, never a mix. The restored files wait, checked, in a staging
// folder beside the data folder. Writing the journal in the program home is the point of
// no return: from then on the restore is finished, if need be by the next start. The
// journal names the safety copy and, for a shop whose tables are on a server, a marker
// row that the load of the tables commits together with them, so a journal without that
// row on the server means the load never happened. Two renames then swap the folders:
// the data folder becomes the dated safety copy, the staging folder the data folder.

// The staging folder of a restore ("<home>/DATA.restoring").
QString RestoreStagingFolder();

// The marker row a server load commits with the tables ("RESTORE yyyyMMddHHmmss").
QString NewRestoreMarker();

// Writes the journal; false (with `error`) when it cannot be written.
bool BeginRestoreSwap(const QString &marker, QString *error);
// Swaps the staged folder in and clears the journal and the marker; returns the safety
// copy's path, or an empty text (with `error`) when the data folder could not be moved,
// which leaves it as it was and the journal gone.
QString FinishRestoreSwap(QString *error);

// At every start: finishes a restore cut off after its point of no return, drops one cut
// off before it; does nothing otherwise.
void RecoverInterruptedRestore();
