#pragma once

#include <QSqlDatabase>
#include <QString>

// Hands out the next number of the key counter keyName (the counter row of AUTO_INCREMENT
// whose name matches in any letter case) and moves the counter on, in one transaction
// that holds the counter against every other connection: two workstations never get the
// same number. A counter that does not exist yet is created, and the prime is the first
// number. On failure the error box "Auto-increment" is shown, the counter is left as it
// was, and the result reached so far is returned (the prime, or the number read).
//
// databaseName is the logical connection name (PLD_Data_Database in the program).
int AutoIncrement(int prime, const QString &databaseName, const QString &keyName);
int AutoIncrement(int prime, QSqlDatabase db, const QString &keyName);
