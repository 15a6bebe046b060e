#pragma once

#include <QVariant>

// The customer's outstanding balance as the Project and Customer Payment screens leave
// it: they set it while closing, and the Customer screen stores it when it changed.
inline double PendingCustomerBalance = 0;

// The plain sum of PROJECT_BALANCE_OUTSTANDING over every project of the current customer
// (0 when there is none).
double TallyProjectBalanceOutstanding();

// Stores PendingCustomerBalance in the current customer when it differs from the stored
// balance (to the cent), posting the row so its modify date becomes today. True when it
// posted.
bool TestProjectBalanceChange();
