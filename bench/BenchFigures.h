#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>

// The data module's figures on a generated shop; each returns its value, the median of
// FigureRuns runs or more.

// The fewest runs any figure's median is taken over.
constexpr int FigureRuns = 5;

// Opening the customer list through wwQueryOpen and reading its first page, divided by a
// bare forward-only query doing the same (medians of several runs); *moduleMs and *bareMs
// receive the two median times.
double CustomerOpenFirstPageRatio(double *moduleMs, double *bareMs);
// Editing one customer, posting and returning to it (CommonCursorPlacement); median ms
// over customers picked at random; *medianRow receives the median position of those
// customers in the list (the row is found by position, not by reading those before it).
double CustomerPostRefindMs(double *medianRow);
// Moving the project list on by a row with the payment detail following; ms per move.
double ProjectDetailScrollMs();
// Key numbers handed out per second by AutoIncrement.
double AutoIncrementPerSecond();

double Median(QList<double> values);
// Milliseconds since the timer started.
double ElapsedMs(const QElapsedTimer &timer);
// Seconds the work took.
double SecondsOf(const std::function<void()> &work);
