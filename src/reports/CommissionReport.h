#pragma once

#include "reports/ReportModule.h"

// The Commission report (code 8119): each commission line selected on the Commission
// screen with its percent of the project's base rate and fixed rate, a subtotal per agent
// and the grand total.
TReportRoutines CommissionReport();
