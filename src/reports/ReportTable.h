#pragma once

#include "reports/ReportModule.h"

#include <QHash>

// Every document the program prints, by report code, with its own routines: the one
// place a new report is added. The report module starts with these.
const QHash<int, TReportRoutines> &RegisteredReports();
