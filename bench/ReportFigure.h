#pragma once

// Building a 1,000-page tabular document through the report engine and writing it as a
// PDF, divided by painting the same texts and boxes straight onto a PDF writer (medians
// of alternating runs).
double ReportThousandPagesRatio();
