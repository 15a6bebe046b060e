#pragma once

#include "reports/ReportModule.h"

#include <QString>

// PLDReportModuleCutTag: the cut tags of the projects chosen on the Cut Tag screen (code
// 8120), on landscape paper, one page per project holding five identical tags. Each tag
// carries the project's number as a Code 128 barcode with its digits under it, so a mount
// is found again by scanning its tag.
TReportRoutines CutTagReport();

// What a project's tag barcode holds: its number, which alone names the project (project
// numbers are unique across customers).
QString CutTagBarcodeText(const QVariant &projectKey);
