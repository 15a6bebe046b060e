#include "control/UserDefinitionRules.h"

#include "control/ControlUserDefinition.h"
#include "data/DataModule.h"
#include "screens/RequireText.h"

namespace {

// Trimmed name written back; a blank one is refused with the grid's first column focused.
void DefinitionBeforePost(TDataSet &dataSet, const QString &keyColumn)
{
    TField &key = dataSet.FieldByName(keyColumn);
    RequireText(key, key.DisplayLabel(), [&dataSet] {
        if (TForm_ControlUserDefinition *screen = TForm_ControlUserDefinition::ScreenFor(dataSet))
            screen->FocusFirstColumn();
    });
}

} // namespace

void AttachUserDefinitionRules(TDataModule_PLD &module, TDataSet &definitions, const QString &keyColumn)
{
    // Re-reading, re-finding the row after a post or delete, the navigator and the status
    // bar are the module's common steps; only the name check is the list's own.
    module.Rules(definitions).BeforePost = [keyColumn](TDataSet &dataSet) { DefinitionBeforePost(dataSet, keyColumn); };
}
