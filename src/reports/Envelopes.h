#pragma once

#include "reports/ReportModule.h"

// PLDReportModuleEnvelopes: one envelope per customer chosen on the Envelopes screen
// (code 8107), the return address and the customer's address, fed horizontally or
// vertically (the text turned 270 degrees) at the screen's offsets.
TReportRoutines EnvelopesReport();
