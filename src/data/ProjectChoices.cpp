/*
 * Fills the species, pose and action choosers by running this connection's dialect of one
 * selection procedure, with the earlier choices bound as named parameters, and returning the first
 * column of every row as text.
 */
#include "data/ProjectChoices.h"

#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "trace/DebugModule.h"

#include <QSqlQuery>
#include <QVariantMap>

namespace {

QStringList Keys(QSqlDatabase &db, SelectionProcedure procedure, const QVariantMap &values)
{
    // The SQL text depends on the connection's dialect; a failed prepare or exec throws
    // EDatabaseError carrying that SQL and the driver name.
    const QString sql = SelectionProcedureSql(procedure, DialectOf(db));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    // Each map key is bound as a named placeholder, such as ":PASS_SPECIES".
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    QStringList keys;
    // Only the first column is kept; a procedure with no rows gives an empty list.
    while (query.next())
        keys << query.value(0).toString();
    return keys;
}

} // namespace

QStringList SpeciesChoices(QSqlDatabase db)
{
    PLD_TRACE("TDataModule_PLD.SpeciesChoices");
    return Keys(db, SelectionProcedure::Species, {});
}

QStringList PoseChoices(QSqlDatabase db, const QString &species)
{
    PLD_TRACE("TDataModule_PLD.PoseChoices");
    return Keys(db, SelectionProcedure::Pose, {{QStringLiteral(":PASS_SPECIES"), species}});
}

QStringList ActionChoices(QSqlDatabase db, const QString &species, const QString &pose)
{
    PLD_TRACE("TDataModule_PLD.ActionChoices");
    return Keys(db, SelectionProcedure::Action,
        {{QStringLiteral(":PASS_SPECIES"), species}, {QStringLiteral(":PASS_POSE"), pose}});
}
