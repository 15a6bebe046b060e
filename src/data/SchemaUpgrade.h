#pragma once

#include <QSqlDatabase>
#include <QString>

// The layout version of a database, kept in SYS_USE as the row "SCHEMA VERSION <n>" beside
// the "CONVERTED" marker. A database without it predates the numbering (version 0).
// Version 2: sort keys beside the name columns, list orders by them.
// Version 3: vendor and agent lists by number have an index each.
// Version 4: every stored amount of money is whole cents.
// Version 5: the report screens' customer list is kept per workstation.
inline constexpr int CurrentSchemaVersion = 5;
QString SchemaVersionKey(int version);
// The version a database declares; 0 when none (or no SYS_USE table). Throws EDatabaseError.
int DatabaseSchemaVersion(QSqlDatabase db);

// Brings a database of an older layout to the current one, in one transaction: missing
// tables are created, missing columns added, indexes made, views recreated, sort keys laid
// out and set from the names, stored amounts settled to whole cents (once, from version 3
// or older), and "CONVERTED" with the current version row written. Rows already there are
// kept. Returns the rows whose amounts were settled. Throws EDatabaseError; a failure
// leaves the database as it was.
int UpgradeSchema(QSqlDatabase db);

// Every amount of money stored in the database cut to whole cents by TruncateToCents
// (a balance of -1e-15 becomes 0); returns the rows changed. Runs in the caller's
// transaction.
int SettleStoredAmounts(QSqlDatabase db);
