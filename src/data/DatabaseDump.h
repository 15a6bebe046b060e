#pragma once

#include <QIODevice>
#include <QSqlDatabase>
#include <QStringList>

// A portable copy of every table of the schema, which either dialect can load: a first
// line naming the format, then per table a line with its name and columns followed by
// one line per row, each a JSON array of the row's values (dates as ISO text), and last
// an end line with the row count of every table. A copy without that end line, or whose
// counts differ from its rows, is cut short and is never loaded.

// Writes every table as one consistent snapshot (a single read transaction).
// Throws EDatabaseError when a table cannot be read, EPelidor when the output fails.
void WriteDatabaseDump(QSqlDatabase db, QIODevice &out);

// Replaces every row of every table with the dump's, in one transaction: a dump that is
// not one of ours, one without its end line or with other counts, or any row the
// database refuses, leaves the database as it was.
// A `marker` is added to SYS_USE in the same transaction, so its presence later proves
// the load was committed. Values the database would refuse (control characters, text
// longer than its column on PostgreSQL) are made to fit and listed in changes
// (ValueFit.h). Lock waits have a limit (LockWait.h). Throws EPelidor / EDatabaseError.
void LoadDatabaseDump(
    QSqlDatabase db, QIODevice &in, const QString &marker = QString(), QStringList *changes = nullptr);

// True when the device starts with this format's first line (of this or an earlier
// version, which the load refuses with its reason).
bool IsDatabaseDump(QIODevice &in);

// Reads the whole copy; an empty text when it ends in its end line and every table has
// the rows that line counts, else why not.
QString CheckDatabaseDump(QIODevice &in);
QString CheckDatabaseDumpFile(const QString &file);
