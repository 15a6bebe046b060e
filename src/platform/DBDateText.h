#pragma once

#include "trace/ProgramValues.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the date pickers read them: day, month and year in the order of the program's
// short date format ("mm/dd/yyyy", "dd/mm/yyyy" or "yyyy/mm/dd"), separated by '/', '-'
// or '.', without leading zeros if the user likes. A year of one or two digits falls in
// the hundred years that start at the century window: with 1950, "49" is 2049 and "50"
// is 1950.
inline constexpr int DefaultCenturyStart = 1950;

int YearInCenturyWindow(int twoDigitYear, int centuryStart);
// An invalid date when the text is not one.
QDate ParseShortDate(
    const QString &text, int centuryStart = DefaultCenturyStart, const QString &shortDateFormat = ShortDateFormat);
// A date, then optionally a time "h:mm" or "h:mm:ss", with "AM"/"PM" if wanted; a date
// alone is midnight. Invalid when the text is not one.
QDateTime ParseShortDateTime(
    const QString &text, int centuryStart = DefaultCenturyStart, const QString &shortDateFormat = ShortDateFormat);
// The date in the short date format, then the time with seconds.
QString ShortDateTimeText(const QDateTime &dateTime);
