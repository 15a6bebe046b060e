#pragma once

#include <QDate>
#include <QDateTime>

// Today's date and the time now as the program sees them: the system clock, unless a test
// has set the clock. Every rule that stamps a date (entry and change dates, payment times,
// document dates) reads it here, so a test compares with the same day the program used,
// also when it runs across midnight.
QDate ProgramToday();
QDateTime ProgramNow();

// Tests: from now on the clock starts at start and runs on in real time (so two payments
// a moment apart still get two times). An invalid start goes back to the system clock.
void SetProgramClock(const QDateTime &start);
