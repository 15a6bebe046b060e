#pragma once

#include "data/ProjectMoney.h"

#include <QSqlDatabase>
#include <QString>

// A project's price read from the shop's tables, and its totals stored back. Every value
// is bound; every write that touches more than one row runs in one unit of work.

// The default sales-tax rate of a new project of a customer living in customerState,
// from the business settings (DefaultSalesTax); 0 when the shop has no settings row.
double dmFillProjectSalesTax(QSqlDatabase db, const QString &customerState);

// The base rate of a species and pose, and its per-unit rate when the pose is priced
// per unit (else 0). A pair without a pose row gives 0 and 0.
struct ProjectBaseRate
{
    double baseRate = 0;
    double calculationRate = 0;
};
ProjectBaseRate FillProjectBaseRate(QSqlDatabase db, const QString &species, const QString &pose);

// The measure a per-unit pose is priced by; empty when the pose has none.
QString RateMeasureKey(QSqlDatabase db, const QString &species, const QString &pose);

// What a totals post did to the project row.
struct ProjectTotalsPost
{
    bool posted = false; // false: every total was already right, nothing written
    ProjectBalance balance;
    DepositDecision deposit;
};

// After a line item, measure or payment of the project was written or deleted: works out
// the line-item, payment and per-unit totals from the detail rows and, when one of them
// changed, stores them with the new outstanding balance and deposit request (a fixed
// deposit above the balance is cut, not refused) and the customer's balance, all in one
// unit of work. A paid-off project's deposit request is cleared after telling the user.
ProjectTotalsPost PostProjectTotals(QSqlDatabase db, int projectKey);

// Stores the sum of the customer's project balances as the customer's balance when it
// differs to the cent (and then the customer's change date becomes today). True when it
// wrote.
bool StoreCustomerBalance(QSqlDatabase db, int customerKey);
