#pragma once

#include <QSqlDatabase>
#include <QString>

// Reads of the project rules that need no screen.

// True when the species is marked a migratory bird (MIGRATORY_BIRD_FLAG 1).
bool dmProjectSpeciesIsMigratory(QSqlDatabase db, const QString &species);

// A percentage (type "%") above 100 once cut to cents; an amount is never limited here.
bool PercentAboveHundred(const QString &type, double value);
