#include "control/MaterialMeasureRules.h"

#include "control/CatalogueRules.h"
#include "control/ControlMaterialMeasure.h"
#include "control/SpeciesRules.h"
#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "screens/RequireText.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

namespace {

void focusEditColumn(TCatalogueScreen *screen, int column)
{
    if (screen)
        screen->FocusEditColumn(column);
}

void materialBeforePost(TDataSet &material)
{
    CopyMasterKeys(material, QStringLiteral("a Material item."));
    RequireText(material.FieldByName(QStringLiteral("MATERIAL_KEY")), QStringLiteral("Material"),
        [] { focusEditColumn(Form_ControlMaterial, 0); });
}

// At most one measure of a species and pose carries the Item/Rate flag. The stored
// flagged row is compared by key, so renaming the flagged row while it stays flagged is
// refused as well. The table read is the one the screen edits.
void requireOneRateMeasure(TDataSet &measure)
{
    if (measure.FieldByName(QStringLiteral("MEASURE_PER_RATE_FLAG")).AsInteger() != 1)
        return;
    TDataModule_PLD &m = *DataModule_PLD;
    TSqlDataSet &utility = *m.wwQuery_Utility;
    const QString sql
        = QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT "
                         "FROM %1 WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY "
                         "AND MEASURE_PER_RATE_FLAG = :MEASURE_PER_RATE_FLAG ")
              .arg(ControlTableForMode(QStringLiteral("CONTROL_MEASURE"), TemplateMode(TTemplateScreen::Measure)));
    m.wwQueryOpen(utility, sql,
        {{QStringLiteral("SPECIES_KEY"), m.wwQuery_CONTROL_SPECIES->FieldByName(QStringLiteral("SPECIES_KEY")).Value()},
            {QStringLiteral("POSE_KEY"), m.wwQuery_CONTROL_POSE->FieldByName(QStringLiteral("POSE_KEY")).Value()},
            {QStringLiteral("MEASURE_PER_RATE_FLAG"), 1}});
    const bool another = !utility.IsEmpty()
        && utility.FieldByName(QStringLiteral("MEASURE_PER_RATE_FLAG")).AsInteger() == 1
        && utility.FieldByName(QStringLiteral("MEASURE_KEY")).AsString()
            != measure.FieldByName(QStringLiteral("MEASURE_KEY")).AsString();
    utility.Close();
    if (another) {
        focusEditColumn(Form_ControlMeasure, 1);
        throw EPelidor(QStringLiteral("Only one Item/Rate can be checked to base the payment rate on."));
    }
}

void measureBeforePost(TDataSet &measure)
{
    CopyMasterKeys(measure, QStringLiteral("a Measure item."));
    RequireText(measure.FieldByName(QStringLiteral("MEASURE_KEY")), QStringLiteral("Item to Measure"),
        [] { focusEditColumn(Form_ControlMeasure, 0); });
    requireOneRateMeasure(measure);
}

// The measure screen's state change shows the mode and the buttons only (the common
// step); the material screen's also puts the user in the grid while editing.
void materialStateChange(TDataSource &source)
{
    if (Form_ControlMaterial && source.State() == dsEdit)
        DataModule_PLD->CommonGridFocusSet(Form_ControlMaterial->EditGrid(), dsEdit);
}

} // namespace

void AttachMaterialMeasureRules(TDataModule_PLD &module)
{
    AttachSpeciesRules(module);
    module.Rules(*module.wwQuery_CONTROL_MATERIAL).BeforePost = materialBeforePost;
    module.Rules(*module.wwQuery_CONTROL_MATERIAL).OnStateChange = materialStateChange;
    module.Rules(*module.wwQuery_CONTROL_MEASURE).BeforePost = measureBeforePost;
}
