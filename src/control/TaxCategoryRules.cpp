#include "control/TaxCategoryRules.h"

#include "control/ControlTaxCategory.h"
#include "data/DataModule.h"
#include "screens/RequireText.h"

namespace {

// Trimmed key written back; a blank one is refused with the grid's first column focused.
void wwQuery_CONTROL_TAX_CATEGORYBeforePost(TDataSet &dataSet)
{
    TField &key = dataSet.FieldByName(QStringLiteral("TAX_CATEGORY_KEY"));
    RequireText(key, key.DisplayLabel(), [] {
        if (Form_ControlTaxCategory)
            Form_ControlTaxCategory->FocusFirstColumn();
    });
}

} // namespace

void AttachTaxCategoryRules(TDataModule_PLD &module)
{
    // Re-reading, re-finding the row, the navigator and the status bar are the module's
    // common steps; only the key check is this table's own.
    module.Rules(*module.wwQuery_CONTROL_TAX_CATEGORY).BeforePost = wwQuery_CONTROL_TAX_CATEGORYBeforePost;
}
