#pragma once

#include "reports/ReportModule.h"

// The Tax Expense report (code 8114, landscape): each purchase invoice line selected on
// the Tax Expense screen, a subtotal at every change of tax category and the grand total.
TReportRoutines TaxExpenseReport();
