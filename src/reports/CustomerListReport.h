#pragma once

#include "reports/ReportModule.h"

// The Customer List (code 8109): each customer selected on its screen with its address
// and its first two phone numbers (user fields whose name holds "PHONE").
TReportRoutines CustomerListReport();
