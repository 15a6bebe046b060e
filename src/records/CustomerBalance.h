#pragma once

#include <QVariant>

// The customer's outstanding balance as the Project and Customer Payment screens leave
// it: every change that moved a project balance stored the customer's balance in its own
// unit of work; closing, they tally it once more and the Customer screen shows it.
inline double PendingCustomerBalance = 0;

// The current customer's balance, the sum of its project balances in whole cents, stored
// when it differs (0 when there is no current customer).
double TallyProjectBalanceOutstanding();

// Shows the current customer's stored balance when the row on screen holds another than
// PendingCustomerBalance: the row is read again, never posted. True when it was read.
bool TestProjectBalanceChange();
