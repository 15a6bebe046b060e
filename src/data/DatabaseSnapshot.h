#pragma once

#include <QSqlDatabase>
#include <QString>

#include <exception>

// Copies of an SQLite database that are safe while others write to it, and the checks a
// copy must pass before it is trusted.

// Writes a consistent copy of the database into a new file (SQLite's online backup, which
// reads in one transaction while other connections go on writing). Throws EDatabaseError.
void SnapshotSqliteDatabase(QSqlDatabase db, const QString &file);
// Whether a snapshot failed because its disk is full.
bool SnapshotFoundNoRoom(const std::exception &e);

// How thoroughly a copy is checked: `Full` is SQLite's integrity_check (every page, every
// index entry against its row); `Quick` its quick_check (every page, no index cross-check),
// enough for a file whose bytes are already proven identical to a fully checked one.
enum class CopyCheck { Full, Quick };

// "ok" when SQLite finds nothing wrong with the database, else its findings.
// Throws EDatabaseError when the check cannot run at all (not a database).
QString IntegrityCheck(QSqlDatabase db, CopyCheck depth = CopyCheck::Full);

// True when the database holds the tables every layout of this program has had.
bool IsPelidorDatabase(QSqlDatabase db);

// Opens an SQLite file under a connection name of its own, checks it and closes it
// again; returns an empty text when it is a sound database of this program, else why not.
QString CheckSqliteCopy(const QString &file, CopyCheck depth);
