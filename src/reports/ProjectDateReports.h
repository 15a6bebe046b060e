#pragma once

#include "reports/ReportModule.h"

// Project Date Completion (code 8122): one line per selected project with its dates in
// and out and an empty Comments cell. Project Date Estimate (code 8121): one line per
// selected project with its date in and estimated date. Both count the rows of each group
// when their screen is sorted by a column they group by.
TReportRoutines ProjectCompletionReport();
TReportRoutines ProjectEstimateReport();
