#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// Operations that need tables another workstation may be using (the layout upgrade, the
// restore) wait for their locks only so long: lock_timeout on PostgreSQL, busy_timeout
// on SQLite. When the wait runs out they fail with a message that names the operation
// and says why, instead of hanging while the other workstation keeps its screen open.
inline const QString UpgradeOperation = QStringLiteral("The upgrade of the database layout");
inline const QString RestoreOperation = QStringLiteral("The restore");
inline const QString TotalsOperation = QStringLiteral("Storing the project's totals");

// Seconds a lock is waited for; tests make it short.
int LockWaitSeconds();
void SetLockWaitSeconds(int seconds);

QString LockWaitText(const QString &operation);

// Runs work with the limit on the connection, and puts the connection's own limit back
// after it. A lock wait that ran out in work throws EPelidor with LockWaitText.
void WithLockWaitLimit(QSqlDatabase db, const QString &operation, const std::function<void()> &work);

// Inside a write transaction that replaces every table (a restore): holds them all so no
// other workstation reads a half-loaded table or writes into one until the commit; their
// statements wait (or run out of their own lock limit). SQLite's write lock does the
// same for the whole file already.
void HoldEveryTable(QSqlDatabase db);

// The sessions of other programs (other workstations) connected to the same PostgreSQL
// database; 0 on SQLite, whose file a restore replaces as a whole.
int OtherSessions(QSqlDatabase db);
// Why a restore does not begin while others are connected, with their number.
QString OtherSessionsText(int sessions);
