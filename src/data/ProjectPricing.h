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

// The totals rules, run after a line item, measure or payment of the project was written
// or deleted. Each works out its own total from the detail rows (line items: taxable and
// other; measure: the per-unit base rate from the rate measure; payments: the amount
// paid) and, only when it changed, stores it with the new outstanding balance and deposit
// request (a fixed deposit above the balance is cut, not refused; a paid-off project's
// deposit is cleared and the user told once it is stored) and the customer's balance, all
// in one unit of work: the caller's when the detail row is written in one.
ProjectTotalsPost UpdateProjectLineItemAccumulationAmounts(QSqlDatabase db, int projectKey);
ProjectTotalsPost UpdateProjectMeasureAccumulationAmounts(QSqlDatabase db, int projectKey);
ProjectTotalsPost UpdateProjectPaymentAccumulationAmounts(QSqlDatabase db, int projectKey);

// Takes the project row's write lock for the rest of the unit of work (PostgreSQL; on
// SQLite the write transaction already holds the database). Projects are locked before
// their customer, in key order when there are several.
void LockProjectRow(QSqlDatabase db, int projectKey);

// The customer's balance: the sum of its projects' balances, in whole cents, stored under
// the customer row's lock when it differs from what the row holds (and then the change
// date becomes today). Every action that moves a project balance runs it in its own unit
// of work, so the stored balance is always the sum.
struct TCustomerBalance
{
    double balance = 0;
    bool written = false;
};
TCustomerBalance TallyProjectBalanceOutstanding(QSqlDatabase db, int customerKey);
