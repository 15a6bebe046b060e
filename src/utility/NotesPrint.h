#pragma once

#include "reports/ReportModule.h"

// The application notes printout (report code 400): the current note of the note pad.
TReportRoutines ApplicationNotesReport();
