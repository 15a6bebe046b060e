#pragma once

#include "reports/ReportModule.h"

// The payment receipts: the project receipt (report code 8002) of the current project,
// and the customer receipt (8001), one per project of SelectedProjectKeys, each after the
// first on a new page. Both print under the business header titled "Receipt" with the
// receipt block of the customer and project.
TReportRoutines ProjectReceiptReport();
TReportRoutines CustomerReceiptReport();
