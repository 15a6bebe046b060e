/*
 * Holds the rules of the species, pose and action datasets, chief of them the template copy for a
 * new species. SpeciesPostInProgress, set by a passing species BeforePost, makes the next state
 * change skip dmControlSpeciesTemplateEvalute. That call would otherwise empty the template list
 * and uncheck the box before speciesTakeTemplate saves the choice into PendingTemplate.
 * speciesAfterPost then copies the template's rows under the new key and re-evaluates the
 * controls. Pose and action posts check their master keys and their own text, and species and pose
 * deletes ask for confirmation first.
 */
#include "control/SpeciesRules.h"

#include "control/CatalogueRules.h"
#include "control/ControlPoseAction.h"
#include "control/ControlSpecies.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/TemplateCopy.h"
#include "screens/RequireText.h"
#include "trace/Abort.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QSqlDatabase>

#include <utility>

namespace {

// Set by a species post that passed its checks, so the state change that ends the insert
// leaves the chosen template for the copy.
bool SpeciesPostInProgress = false;
// The template the posted species copies, taken before the list is read again.
QString PendingTemplate;

// A null screen means it is closed; the check still refuses, only without moving focus.
void focusEditColumn(TCatalogueScreen *screen, int column)
{
    if (screen)
        screen->FocusEditColumn(column);
}

// ---- species -------------------------------------------------------------------------

void speciesBeforePost(TDataSet &species)
{
    RequireText(species.FieldByName(QStringLiteral("SPECIES_KEY")), QStringLiteral("Species"),
        [] { focusEditColumn(Form_ControlSpecies, 0); });
    // Reached only when RequireText returns, so a refused key leaves the flag clear.
    SpeciesPostInProgress = true;
}

void speciesTakeTemplate(TDataSet &)
{
    // Cleared first, so a post without a usable choice leaves nothing for speciesAfterPost to
    // copy.
    PendingTemplate.clear();
    // Mode 0 is the plain mode, the only one showing the template controls.
    if (Form_ControlSpecies && Form_ControlSpecies->Mode() == 0 && Form_ControlSpecies->UseTemplateChecked())
        PendingTemplate = Form_ControlSpecies->ChosenTemplate();
}

// The copy commits whole or not at all; the species itself is already posted and stays.
void speciesAfterPost(TDataSet &species)
{
    // Taken and cleared in one step, so no later post repeats the copy, even when the copy below
    // throws.
    const QString chosen = std::exchange(PendingTemplate, QString());
    if (chosen.isEmpty())
        return;
    const QString key = species.FieldByName(QStringLiteral("SPECIES_KEY")).AsString();
    try {
        // Runs on the module's named connection; a failure leaves the already posted species row
        // in place.
        AddTemplateInformation(QSqlDatabase::database(DataModule_PLD->ConnectionName()), chosen, key);
    } catch (const std::exception &e) {
        // Resets the controls before raising, since the throw skips the reset after the block.
        dmControlSpeciesTemplateEvalute();
        throw EPelidor(QStringLiteral("Species %1 is saved, but nothing of template %2 was copied:\n%3")
                           .arg(key, chosen, exceptionMessage(e)));
    }
    dmControlSpeciesTemplateEvalute();
}

// A post the database refused leaves the flag set; the cancel that follows must still
// clear the template choice.
void speciesAfterCancel(TDataSet &species)
{
    // Example: BeforePost set the flag and the database refused the row; without this line the
    // next state change would skip resetting the controls.
    SpeciesPostInProgress = false;
    dmControlSpeciesTemplateEvalute();
    // Buttons are refreshed only when a screen has registered a navigator for this dataset.
    if (INavigator *navigator = DataModule_PLD->ScreenControls(species).navigator)
        DataModule_PLD->CommonSetNavigatorButtons(navigator, species.State());
}

void confirmOrAbandon(const QString &question)
{
    // Cancel raises EAbort, which stops the delete before it runs.
    if (!ConfirmOkCancel(question))
        throw EAbort();
}

void speciesBeforeDelete(TDataSet &)
{
    confirmOrAbandon(QStringLiteral("Delete will remove all Pose records for this Species!\r\n"
                                    "Delete will remove all Action, Material, and Measure records for each Pose!"));
}

void speciesAfterScroll(TDataSet &)
{
    TDataModule_PLD &m = *DataModule_PLD;
    // The pose, action, material and measure navigators are refreshed for the new species row.
    SetDetailNavigators(
        m, {m.wwQuery_CONTROL_POSE, m.wwQuery_CONTROL_ACTION, m.wwQuery_CONTROL_MATERIAL, m.wwQuery_CONTROL_MEASURE});
    if (Form_ControlSpecies)
        Form_ControlSpecies->ClearSpeciesSearchUnlessFocused();
}

void speciesStateChange(TDataSource &)
{
    if (!Form_ControlSpecies)
        return;
    // Consumes the flag once, so only the state change ending a passing post is skipped.
    if (SpeciesPostInProgress)
        SpeciesPostInProgress = false;
    else
        dmControlSpeciesTemplateEvalute();
}

// ---- pose ----------------------------------------------------------------------------

void poseBeforePost(TDataSet &pose)
{
    // Only a new pose takes the current species key; an edited pose keeps its own.
    if (pose.State() == dsInsert) {
        TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
        // An inactive or empty species dataset gives a null key, so the insert is refused.
        const QVariant speciesKey = species.Active() && !species.IsEmpty()
            ? species.FieldByName(QStringLiteral("SPECIES_KEY")).Value()
            : QVariant();
        if (speciesKey.isNull())
            throw EPelidor(
                QStringLiteral("Add entries to the Species control screen before attempting to insert a Pose."));
        pose.FieldByName(QStringLiteral("SPECIES_KEY")).SetValue(speciesKey);
    }
    RequireText(pose.FieldByName(QStringLiteral("POSE_KEY")), QStringLiteral("Pose"),
        [] { focusEditColumn(Form_ControlPose, 0); });
    // Only null is refused; a rate of zero passes.
    if (pose.FieldByName(QStringLiteral("POSE_RATE")).IsNull()) {
        focusEditColumn(Form_ControlPose, 1);
        throw EPelidor(QStringLiteral("Rate cannot be blank"));
    }
}

void poseBeforeDelete(TDataSet &)
{
    confirmOrAbandon(QStringLiteral("Delete will remove all Action, Material, and Measure records for each Pose!"));
}

void poseAfterScroll(TDataSet &)
{
    TDataModule_PLD &m = *DataModule_PLD;
    SetDetailNavigators(m, {m.wwQuery_CONTROL_ACTION, m.wwQuery_CONTROL_MATERIAL, m.wwQuery_CONTROL_MEASURE});
}

// ---- action --------------------------------------------------------------------------

void actionBeforePost(TDataSet &action)
{
    CopyMasterKeys(action, QStringLiteral("an Action."));
    RequireText(action.FieldByName(QStringLiteral("ACTION_KEY")), QStringLiteral("Action"),
        [] { focusEditColumn(Form_ControlAction, 0); });
}

} // namespace

void AttachSpeciesRules(TDataModule_PLD &module)
{
    // Clears any template state left from an earlier screen, since every attaching screen
    // reattaches these handlers.
    SpeciesPostInProgress = false;
    PendingTemplate.clear();
    TTableRules &species = module.Rules(*module.wwQuery_CONTROL_SPECIES);
    species.BeforePost = speciesBeforePost;
    species.AfterPostBeforeReread = speciesTakeTemplate;
    species.AfterPost = speciesAfterPost;
    species.AfterCancel = speciesAfterCancel;
    species.BeforeDelete = speciesBeforeDelete;
    species.AfterScroll = speciesAfterScroll;
    species.OnStateChange = speciesStateChange;

    TTableRules &pose = module.Rules(*module.wwQuery_CONTROL_POSE);
    pose.BeforePost = poseBeforePost;
    pose.BeforeDelete = poseBeforeDelete;
    pose.AfterScroll = poseAfterScroll;

    module.Rules(*module.wwQuery_CONTROL_ACTION).BeforePost = actionBeforePost;
}

void dmControlSpeciesTemplateEvalute()
{
    PLD_TRACE("TDataModule_PLD.dmControlSpeciesTemplateEvalute");
    // Returns early while the species screen is closed or in another mode, so posts from the pose
    // and action screens leave it alone.
    if (!Form_ControlSpecies || Form_ControlSpecies->Mode() != 0)
        return;
    Form_ControlSpecies->SetTemplateControls(DataModule_PLD->wwQuery_CONTROL_SPECIES->State() == dsInsert);
}
