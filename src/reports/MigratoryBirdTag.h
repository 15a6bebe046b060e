#pragma once

#include "reports/ReportModule.h"

// The position on the ten-tag sheet the migratory-bird tag prints at (1 to 10): odd
// positions down the left column, even ones down the right.
inline int MigratoryTagPosition = 10;

// The migratory-bird tag of the current project (code 8200): one tag at
// MigratoryTagPosition, no margins, no page header or footer.
TReportRoutines MigratoryBirdTagReport();
