#pragma once

#include "reports/ReportModule.h"

// The Expense report (code 8113): each purchase invoice selected on the Expense screen
// with its total, and the sum of them.
TReportRoutines ExpenseReport();
