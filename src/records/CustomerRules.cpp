#include "records/CustomerRules.h"

#include "data/AutomaticIncrement.h"
#include "data/DataModule.h"
#include "data/UserFieldTable.h"
#include "data/ValueRoutines.h"
#include "platform/ButtonState.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "records/Customer.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"
#include <QPushButton>

#include <QApplication>
#include <QDate>

namespace {

constexpr int CustomerScreenCode = 2000;
const QString CustomerRefind = QStringLiteral("CUSTOMER_KEY;CUSTOMER_LAST_NAME_KEY;CUSTOMER_FIRST_NAME_KEY");

bool OnCustomerScreen()
{
    return CurrentScreenCode == CustomerScreenCode;
}

// Trims a name to its column; a blank one is refused with the focus on its edit.
void CheckName(TDataSet &customer, const QString &column, const QString &label, void (TForm_Customer::*focus)())
{
    TField &name = customer.FieldByName(column);
    const QString trimmed = TrimToWidth(name.AsString(), name.Size());
    if (trimmed != name.AsString())
        name.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    if (Form_Customer)
        (Form_Customer->*focus)();
    throw EPelidor(QStringLiteral("%1 cannot be blank").arg(label));
}

void wwQuery_CUSTOMERBeforeInsert(TDataSet &)
{
    if (OnCustomerScreen() && Form_Customer)
        Form_Customer->FocusLastName();
}

void wwQuery_CUSTOMERBeforePost(TDataSet &customer)
{
    if (!OnCustomerScreen())
        return;
    CheckName(customer, QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last Name"),
        &TForm_Customer::FocusLastName);
    CheckName(customer, QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First Name"),
        &TForm_Customer::FocusFirstName);
    const QDate today = QDate::currentDate();
    if (customer.State() == dsInsert) {
        customer.FieldByName(QStringLiteral("CUSTOMER_KEY"))
            .SetAsInteger(AutoIncrement(1, DataModule_PLD->ConnectionName(), QStringLiteral("CUSTOMER")));
        customer.FieldByName(QStringLiteral("CUSTOMER_ENTRY_DATE")).SetAsDate(today);
        customer.FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).SetAsFloat(0);
        DataModule_PLD->CommonCustomerKeyFieldFill(customer);
    }
    customer.FieldByName(QStringLiteral("CUSTOMER_MODIFY_DATE")).SetAsDate(today);
    // Re-reading the user-field detail during the post must not overwrite the edits.
    CustomerUserTable().SetEnabled(false);
}

void ReopenAndRefind(TDataSet &customer)
{
    WithControlsHeld(customer, [&] {
        if (customer.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger() != 0)
            DataModule_PLD->CommonCustomerKeyFieldFill(customer);
        customer.Close();
        customer.Open();
        return customer.Locate(CustomerRefind, DataModule_PLD->RememberedSortKeys(TSortKeys::Customer));
    });
    if (Form_Customer)
        Form_Customer->wwDBGrid_CUSTOMER->AlterGridFocus(1);
}

// The user fields are written with the row, in its unit of work: a refused write-back
// leaves the row unwritten too, and the post stays pending with what the user typed.
void wwQuery_CUSTOMERWriteDetails(TDataSet &)
{
    if (OnCustomerScreen())
        CustomerUserTable().WriteFromTextData();
}

void wwQuery_CUSTOMERAfterPost(TDataSet &customer)
{
    if (!OnCustomerScreen())
        return;
    TUserFieldTable &userFields = CustomerUserTable();
    try {
        ReopenAndRefind(customer);
    } catch (...) {
        userFields.SetEnabled(true);
        throw;
    }
    userFields.SetEnabled(true);
    userFields.GenerateTextData();
    if (Form_Customer)
        Form_Customer->EvaluatewwDBGrid_ASCII_CUSTOMER_USER();
}

// A post the database refused leaves the switch off; the cancel turns it on again so
// that the table returns to the stored values and follows the next customer.
void wwQuery_CUSTOMERBeforeCancel(TDataSet &)
{
    if (!OnCustomerScreen())
        return;
    CustomerUserTable().SetEnabled(true);
    CustomerUserTable().RollBackTextData();
}

void wwQuery_CUSTOMERAfterCancel(TDataSet &)
{
    if (OnCustomerScreen() && Form_Customer)
        Form_Customer->EvaluatewwDBGrid_ASCII_CUSTOMER_USER();
}

void wwQuery_CUSTOMERAfterDelete(TDataSet &)
{
    if (OnCustomerScreen())
        CommonCustomerSenderNavigatorButtonSet();
}

void wwQuery_CUSTOMERAfterScroll(TDataSet &)
{
    if (!OnCustomerScreen() || !Form_Customer)
        return;
    if (Form_Customer->wwDBGrid_CUSTOMER->hasFocus())
        Form_Customer->ClearSearches();
    Form_Customer->EvaluatewwDBGrid_ASCII_CUSTOMER_USER();
}

void wwDataSource_CUSTOMERStateChange(TDataSource &source)
{
    if (!OnCustomerScreen() || !Form_Customer || !source.DataSet() || !source.DataSet()->Active())
        return;
    CommonCustomerSenderNavigatorButtonSet();
    Form_Customer->ShowMode(source.DataSet()->State() == dsBrowse);
}

void wwQuery_CUSTOMER_USERAfterOpen(TDataSet &)
{
    if (OnCustomerScreen())
        CustomerUserTable().GenerateTextData();
}

// Typing in the user-field grid makes the customer's change pending, so the values are
// posted and cancelled with the customer. With no customer yet that change is a new
// customer; the table must not be regenerated under the line being typed.
void wwTable_ASCII_CUSTOMER_USERAfterEdit(TDataSet &)
{
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!OnCustomerScreen() || customer.State() != dsBrowse)
        return;
    TUserFieldTable &userFields = CustomerUserTable();
    const bool enabled = userFields.Enabled();
    userFields.SetEnabled(false);
    try {
        customer.Edit();
    } catch (...) {
        userFields.SetEnabled(enabled);
        throw;
    }
    userFields.SetEnabled(enabled);
}

} // namespace

void CommonCustomerSenderNavigatorButtonSet()
{
    PLD_TRACE("TDataModule_PLD.CommonCustomerSenderNavigatorButtonSet");
    TForm_Customer *screen = Form_Customer;
    if (!screen)
        return;
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    const TDataSetState state = customer.State();
    const int count = DataModule_PLD->CommonEmptyEvaluation(customer);
    const bool usable = state == dsBrowse && count > 0;
    if (usable && TForm_Customer::ProjectScreen)
        SetActiveButtonState(screen->BitBtn_Project);
    else
        SetInactiveButtonState(screen->BitBtn_Project);
    if (usable && TForm_Customer::PaymentScreen)
        SetActiveButtonState(screen->BitBtn_Payment);
    else
        SetInactiveButtonState(screen->BitBtn_Payment);
    DataModule_PLD->CommonSetStatusMessage(screen->qivStatus1, state);
    if (!screen->DBNavigator1->NavigatorVisible() && screen->isVisible())
        return;
    if (state == dsEdit || state == dsInsert)
        screen->DBNavigator1->SetVisibleButtons(nbPost | nbCancel);
    else if (state == dsBrowse)
        screen->DBNavigator1->SetVisibleButtons(
            count > 0 ? TButtonSet(nbInsert | nbDelete | nbEdit) : TButtonSet(nbInsert));
}

void AttachCustomerRules(TDataModule_PLD &module)
{
    TTableRules &customer = module.Rules(*module.wwQuery_CUSTOMER);
    customer.BeforeInsert = wwQuery_CUSTOMERBeforeInsert;
    customer.BeforePost = wwQuery_CUSTOMERBeforePost;
    customer.OnWriteDetails = wwQuery_CUSTOMERWriteDetails;
    customer.AfterPost = wwQuery_CUSTOMERAfterPost;
    customer.BeforeCancel = wwQuery_CUSTOMERBeforeCancel;
    customer.AfterCancel = wwQuery_CUSTOMERAfterCancel;
    customer.AfterDelete = wwQuery_CUSTOMERAfterDelete;
    customer.AfterScroll = wwQuery_CUSTOMERAfterScroll;
    customer.OnStateChange = wwDataSource_CUSTOMERStateChange;
    module.Rules(*module.wwQuery_CUSTOMER_USER).AfterOpen = wwQuery_CUSTOMER_USERAfterOpen;
    TTableRules &text = module.Rules(*module.wwTable_ASCII_CUSTOMER_USER);
    text.AfterEdit = wwTable_ASCII_CUSTOMER_USERAfterEdit;
    text.AfterInsert = wwTable_ASCII_CUSTOMER_USERAfterEdit;
}
