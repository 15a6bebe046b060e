/*
 * CopyMasterKeys reads the current keys of the species and pose queries in the data module and
 * writes both into the row being inserted. It refuses with a message naming each control screen
 * that is still empty. SetDetailNavigators resets the buttons from the dataset's state for each
 * listed dataset whose screen has a navigator registered.
 */
#include "control/CatalogueRules.h"

#include "data/DataModule.h"
#include "trace/Exceptions.h"

namespace {

// Two-line messages break with a line feed and a carriage return.
const QString LineBreak = QStringLiteral("\n\r");

QVariant currentKey(TDataSet *master, const QString &column)
{
    // A closed or empty master gives a null key, which the caller treats as missing.
    if (!master->Active() || master->IsEmpty())
        return {};
    return master->FieldByName(column).Value();
}

} // namespace

void CopyMasterKeys(TDataSet &detail, const QString &rowName)
{
    if (detail.State() != dsInsert)
        return;
    const QString species = QStringLiteral("SPECIES_KEY"), pose = QStringLiteral("POSE_KEY");
    const QVariant speciesKey = currentKey(DataModule_PLD->wwQuery_CONTROL_SPECIES, species);
    const QVariant poseKey = currentKey(DataModule_PLD->wwQuery_CONTROL_POSE, pose);
    if (speciesKey.isNull() && poseKey.isNull())
        throw EPelidor(QStringLiteral("Add entries in the Species control and Pose control screens") + LineBreak
            + QStringLiteral("before attempting to insert %1").arg(rowName));
    if (speciesKey.isNull())
        throw EPelidor(
            QStringLiteral("Add entries to the Species control screen before attempting to insert %1").arg(rowName));
    if (poseKey.isNull())
        throw EPelidor(
            QStringLiteral("Add entries to the Pose control screen before attempting to insert %1").arg(rowName));
    // The keys are written only after both are known to exist, so a refused row is left untouched.
    detail.FieldByName(species).SetValue(speciesKey);
    detail.FieldByName(pose).SetValue(poseKey);
}

void SetDetailNavigators(TDataModule_PLD &module, const QList<TDataSet *> &details)
{
    for (TDataSet *detail : details) {
        if (INavigator *navigator = module.ScreenControls(*detail).navigator)
            module.CommonSetNavigatorButtons(navigator, detail->State());
    }
}
