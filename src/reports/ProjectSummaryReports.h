#pragma once

#include "reports/ReportModule.h"

// Project Summary (code 8103) and Migratory Bird Projects (code 8105): a block per
// selected project under a rule: the customer's name and address, the customer and
// project numbers, the species and its dates; the summary adds the licence and tag, the
// bird register the location collected.
TReportRoutines ProjectSummaryReport();
TReportRoutines ProjectMigratoryBirdReport();
