#pragma once

#include <QStringList>

// The document to produce next (a report code), and how the last run ended:
// 0 nothing printed (also whenever the set-up window is created), 1 the whole document
// printed from the preview, 2 "Printer" chosen in the set-up window, 3 "File" chosen.
// Printing only some pages from the preview leaves it as it was.
inline int CurrentReportCode = 0;
inline int ReportOutputState = 0;
