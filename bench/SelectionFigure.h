#pragma once

// Opening the Income report screen on the generated shop until the first page of its
// candidates is shown, divided by running its candidate query bare through QSqlQuery and
// reading the first 50 rows (medians of alternating runs); *screenMs and *bareMs receive
// the two medians.
double SelectionOpenRatio(double *screenMs, double *bareMs);
// The same screen opening divided by the plainest Qt showing the same first page: a
// window of the screen's size with a QTableView over a QSqlQueryModel of the same
// statement, shown and painted (medians of alternating runs).
double SelectionViewRatio(double *viewMs);
