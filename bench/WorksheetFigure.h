#pragma once

// The project worksheet of the first 1,000 projects of the generated shop's worksheet
// screen, printed through the screen, the report module and the engine into a PDF,
// divided by reading the same rows bare (the same statements through QSqlQuery) and
// painting the same texts straight onto a QPdfWriter (medians of alternating runs);
// *programSeconds and *bareSeconds receive the two medians.
double WorksheetThousandRatio(double *programSeconds, double *bareSeconds);
