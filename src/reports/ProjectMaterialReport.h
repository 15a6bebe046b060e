#pragma once

#include "reports/ReportModule.h"

// Project Material (code 8102, landscape): for each selected project its materials and
// then its line items, the customer and project on the first line, an empty line after
// each project that had any.
TReportRoutines ProjectMaterialReport();
