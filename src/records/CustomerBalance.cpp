#include "records/CustomerBalance.h"

#include "data/DataModule.h"
#include "trace/DebugModule.h"

#include <QtMath>

namespace {

qint64 Cents(double amount)
{
    return qRound64(amount * 100.0);
}

} // namespace

double TallyProjectBalanceOutstanding()
{
    PLD_TRACE("TDataModule_PLD.TallyProjectBalanceOutstanding");
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!customer.Active() || customer.IsEmpty())
        return 0;
    const auto query = DataModule_PLD->CreateDynamicQuery();
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT SUM(PROJECT_BALANCE_OUTSTANDING) FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), customer.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value()}});
    const double total = (*query)->IsEmpty() ? 0.0 : (*query)->Fields(0)->AsFloat();
    AddLine(QStringLiteral("Tally = ") + QString::number(total, 'f', 2));
    return total;
}

bool TestProjectBalanceChange()
{
    PLD_TRACE("TForm_Customer.TestProjectBalanceChange");
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!customer.Active() || customer.IsEmpty())
        return false;
    TField &balance = customer.FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    AddLine(QStringLiteral("Stored = ") + QString::number(balance.AsFloat(), 'f', 2) + QStringLiteral(" Pending = ")
        + QString::number(PendingCustomerBalance, 'f', 2));
    if (Cents(balance.AsFloat()) == Cents(PendingCustomerBalance))
        return false;
    return WithControlsHeld(customer, [&] {
        customer.Edit();
        balance.SetAsFloat(PendingCustomerBalance);
        customer.Post();
        return true;
    });
}
