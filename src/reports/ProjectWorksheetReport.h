#pragma once

#include "reports/ReportModule.h"

// The Project Worksheet (code 8101): a page for each selected project with the customer's
// address and contacts, the project's particulars and dates, its materials, measures,
// line items and user fields, and its notes.
TReportRoutines ProjectWorksheetReport();
