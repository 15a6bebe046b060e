#pragma once

#include "reports/ReportModule.h"

// The Outstanding Balance report (code 8118): the balances of the projects selected on the
// Outstanding Balance screen in customer and project number order, a subtotal per customer
// and the total.
TReportRoutines OutstandingBalanceReport();
