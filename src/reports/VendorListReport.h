#pragma once

#include "reports/ReportModule.h"

// The Vendor List (code 8111): each vendor selected on its screen with its address, its
// phone and its fax (the first user fields whose names hold "PHONE" and "FAX").
TReportRoutines VendorListReport();
