#pragma once

#include <QSqlDatabase>
#include <QString>

// The layout version of a database, kept in SYS_USE as the row "SCHEMA VERSION <n>" beside
// the "CONVERTED" marker. A database without it predates the numbering (version 0).
// Version 2: sort keys beside the name columns, list orders by them.
// Version 3: vendor and agent lists by number have an index each.
inline constexpr int CurrentSchemaVersion = 3;
QString SchemaVersionKey(int version);
// The version a database declares; 0 when none (or no SYS_USE table). Throws EDatabaseError.
int DatabaseSchemaVersion(QSqlDatabase db);

// Brings a database of an older layout to the current one, in one transaction: missing
// tables are created, missing columns added, indexes made, views recreated, sort keys laid
// out and set from the names, and "CONVERTED" with the current version row written. Rows already there are kept.
// Throws EDatabaseError; a failure leaves the database as it was.
void UpgradeSchema(QSqlDatabase db);
