#pragma once

#include "reports/ReportModule.h"

// The Income report (code 8112, landscape): every payment in the date range of each
// project selected on the Income screen, one line each, and their total.
TReportRoutines IncomeReport();
