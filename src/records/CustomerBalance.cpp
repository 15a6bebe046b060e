#include "records/CustomerBalance.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Money.h"
#include "data/ProjectPricing.h"
#include "trace/DebugModule.h"

double TallyProjectBalanceOutstanding()
{
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!customer.Active() || customer.IsEmpty())
        return 0;
    const int customerKey = int(customer.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger());
    return TallyProjectBalanceOutstanding(PldDatabase(), customerKey).balance;
}

bool TestProjectBalanceChange()
{
    PLD_TRACE("TForm_Customer.TestProjectBalanceChange");
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!customer.Active() || customer.IsEmpty() || customer.State() != dsBrowse)
        return false;
    TField &balance = customer.FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    AddLine(QStringLiteral("Stored = ") + FormatMoney(balance.AsFloat()) + QStringLiteral(" Pending = ")
        + FormatMoney(PendingCustomerBalance));
    if (!balance.IsNull() && balance.AsFloat() == PendingCustomerBalance)
        return false;
    // The balance was stored with the change that moved it; the row is only shown again,
    // so the program's own write is never taken for another workstation's.
    return WithControlsHeld(customer, [&] { return customer.RefreshCurrentRow(); });
}
