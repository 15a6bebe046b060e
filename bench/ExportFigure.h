#pragma once

// The customer export of the generated shop against `sqlite3 -csv` running the same query
// into a file, in the same run (medians of three each); *exportSeconds receives the
// export's own median. The program's connection must be open on the shop's SQLite file.
double ExportCustomersRatio(double *exportSeconds);
