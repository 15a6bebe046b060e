#pragma once

#include "platform/report/ReportDocument.h"

class QPdfWriter;
class ReportEngine;

// A tabular document of `pages` pages for measuring the engine: a header and a footer
// ("Page n of N") on every page, rows of four boxed tab cells, a shaded total cell.
// Installs its own hooks on the engine and runs it.
ReportDocument BuildTabularSample(ReportEngine &engine, int pages);

// The same texts and boxes painted straight onto a PDF writer without the engine, as
// the baseline to compare the engine (and WriteReportPdf) against.
void DrawTabularSampleDirect(QPdfWriter &writer, int pages);

// The number of detail rows on each page of the sample.
int TabularSampleRowsPerPage();
