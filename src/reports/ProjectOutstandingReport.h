#pragma once

#include "reports/ReportModule.h"

// Outstanding Projects (code 8104, landscape): one line per selected unfinished project
// with its customer, species, pose, action and its dates in, started and estimated.
TReportRoutines ProjectOutstandingReport();
