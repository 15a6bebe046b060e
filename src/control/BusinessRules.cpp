/*
 * Wires the handlers of the business-details query. Before a post, the business name must hold
 * text, and when it does not, focus moves to that field if the business screen exists. After a
 * post, after a delete and on every state change, the navigator of the open screen is reset.
 * SetScreenNavigator does nothing when the data module or the navigator registered for the dataset
 * is absent.
 */
#include "control/BusinessRules.h"

#include "control/ControlBusiness.h"
#include "data/DataModule.h"
#include "screens/RequireText.h"
#include "trace/DebugModule.h"

namespace {

const QString BusinessName = QStringLiteral("BUSINESS_NAME");

void wwQuery_CONTROL_BUSINESSBeforePost(TDataSet &dataSet)
{
    TField &name = dataSet.FieldByName(BusinessName);
    // The focus callback does nothing when no business screen exists.
    RequireText(name, name.DisplayLabel(), [] {
        if (Form_ControlBusiness)
            Form_ControlBusiness->FocusBusinessName();
    });
}

void SetScreenNavigator(TDataSet &dataSet, bool judgeByRecordCount)
{
    if (!DataModule_PLD)
        return;
    INavigator *navigator = DataModule_PLD->ScreenControls(dataSet).navigator;
    if (navigator)
        SpecialSetNavigatorButtons(navigator, dataSet, judgeByRecordCount);
}

} // namespace

void SpecialSetNavigatorButtons(INavigator *navigator, TDataSet &dataSet, bool judgeByRecordCount)
{
    PLD_TRACE("PLDDataModuleControlBusiness.SpecialSetNavigatorButtons");
    if (!navigator)
        return;
    // While editing or inserting only Post and Cancel show, whatever the row count.
    if (dataSet.State() == dsEdit || dataSet.State() == dsInsert) {
        navigator->SetVisibleButtons(nbPost | nbCancel);
        return;
    }
    const bool empty = judgeByRecordCount ? dataSet.RecordCount() == 0 : (dataSet.Bof() && dataSet.Eof());
    navigator->SetVisibleButtons(empty ? TButtonSet(nbInsert) : (nbDelete | nbEdit));
}

void AttachBusinessRules(TDataModule_PLD &module)
{
    TTableRules &rules = module.Rules(*module.wwQuery_CONTROL_BUSINESS);
    rules.BeforePost = wwQuery_CONTROL_BUSINESSBeforePost;
    rules.AfterPost = [](TDataSet &dataSet) { SetScreenNavigator(dataSet, false); };
    rules.AfterDelete = [](TDataSet &dataSet) { SetScreenNavigator(dataSet, false); };
    rules.OnStateChange = [](TDataSource &source) {
        if (source.DataSet())
            SetScreenNavigator(*source.DataSet(), true);
    };
}
