/*
 * Describes the Customer record's rules as a single table and hands it to the shared record-rule
 * attacher. It also keeps the Customer screen's Project and Payment buttons, status line and
 * navigator in step with the customer query. CustomerRules builds the table, AttachCustomerRules
 * passes it on, and the table names CommonCustomerSenderNavigatorButtonSet as the routine that
 * shows the buttons.
 */
#include "records/CustomerRules.h"

#include "data/DataModule.h"
#include "platform/ButtonState.h"
#include "platform/DBNavigator.h"
#include "records/Customer.h"
#include "records/RecordRules.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>

namespace {

const TRecordRulesDescription &CustomerRules()
{
    // The description is a function-local static, so it is built on the first call and every later
    // attach gets that same object by reference. A new customer row starts with a zero outstanding
    // balance.
    static const TRecordRulesDescription d {.screenCode = ScreenCode_Customer,
        .records = &TDataModule_PLD::wwQuery_CUSTOMER,
        .userValues = &TDataModule_PLD::wwQuery_CUSTOMER_USER,
        .userTable = &TDataModule_PLD::wwTable_ASCII_CUSTOMER_USER,
        .userFields = TUserFieldKind::Customer,
        .keyFieldFill = &TDataModule_PLD::CommonCustomerKeyFieldFill,
        .sortKeys = TSortKeys::Customer,
        .keyColumn = QStringLiteral("CUSTOMER_KEY"),
        .counterKey = QStringLiteral("CUSTOMER"),
        .entryDateColumn = QStringLiteral("CUSTOMER_ENTRY_DATE"),
        .modifyDateColumn = QStringLiteral("CUSTOMER_MODIFY_DATE"),
        .names = {{QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last Name")},
            {QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First Name")}},
        .screen = [] { return Form_Customer; },
        .fillNew =
            [](TDataSet &customer) {
                customer.FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).SetAsFloat(0);
            },
        .showButtons = CommonCustomerSenderNavigatorButtonSet};
    return d;
}

} // namespace

void CommonCustomerSenderNavigatorButtonSet()
{
    PLD_TRACE("TDataModule_PLD.CommonCustomerSenderNavigatorButtonSet");
    // Returns at once when no Customer screen exists, so the routine can run from data-set events
    // while the screen is closed.
    TForm_Customer *screen = Form_Customer;
    if (!screen)
        return;
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    const int count = DataModule_PLD->CommonEmptyEvaluation(customer);
    // Both buttons need browse mode and at least one row. In insert mode, or with a count of 0,
    // both go inactive even when their screens exist.
    const bool usable = customer.State() == dsBrowse && count > 0;
    // Each button also needs its own screen pointer to be set. Project and Payment are decided
    // separately, so one can be active while the other is not.
    if (usable && TForm_Customer::ProjectScreen)
        SetActiveButtonState(screen->BitBtn_Project);
    else
        SetInactiveButtonState(screen->BitBtn_Project);
    if (usable && TForm_Customer::PaymentScreen)
        SetActiveButtonState(screen->BitBtn_Payment);
    else
        SetInactiveButtonState(screen->BitBtn_Payment);
    // The status line and navigator get the same count. The screen's visibility is passed along
    // with it.
    SetRecordNavigatorButtons(customer, count, screen->qivStatus1, screen->DBNavigator1, screen->isVisible());
}

void AttachCustomerRules(TDataModule_PLD &module)
{
    // Every attach passes the one shared static description built by CustomerRules.
    AttachRecordRules(module, CustomerRules());
}
