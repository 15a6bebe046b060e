#pragma once

#include "reports/ReportModule.h"

// The Supplies List (code 8110): one line per supply selected on its screen: vendor name,
// part, description and quantity on hand.
TReportRoutines SuppliesListReport();
