/*
 * Reads for the project screens' rules: whether a species counts as a migratory bird, and whether
 * a percentage goes past 100.
 */
#include "data/DataModuleProject.h"
#include "data/Money.h"

#include "data/BoundQuery.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"

#include <QSqlQuery>

bool dmProjectSpeciesIsMigratory(QSqlDatabase db, const QString &species)
{
    PLD_TRACE("TDataModule_PLD.dmProjectMigratoryTabSet");
    const QString sql
        = QStringLiteral("SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES WHERE SPECIES_KEY = ? ");
    QSqlQuery query = RunBound(db, sql, {species});
    // Only the first returned row is checked, and the flag is compared as trimmed text, so " 1 "
    // counts while NULL, "Y" or no matching species row give false.
    return query.next() && query.value(1).toString().trimmed() == QLatin1String("1");
}

bool PercentAboveHundred(const QString &type, double value)
{
    // The value is cut to cents before comparing, so exactly 100 passes and any type other than
    // "%" always gives false.
    return type == QLatin1String("%") && TruncateToCents(value) > 100;
}
