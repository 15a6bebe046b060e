#pragma once

// The Project screen's figures on the generated shop, each divided by the plainest Qt
// doing the same visible work in the same run (medians of several runs).
//
// Opening: creating and showing the screen for a customer with 40 projects until the
// first project's choosers and user fields are shown, against the screen's SQL read bare
// through QSqlQuery plus a tab widget of eight pages with as many line edits and two
// table views on query models of the same rows.
// *screenMs receives the screen's own median time.
double ProjectScreenOpenRatio(double *screenMs);
// Posting: editing the base rate of one project and posting it through the screen's
// rules, against one bound UPDATE of the same row and its re-read.
double ProjectPostRatio();
