#pragma once

#include <QLocale>
#include <QString>

// Reads the locale into the program-wide values: the short date format (month-day-year,
// day-month-year or year-month-day, always with "/"), the decimal and currency
// characters, and the four numeric picture masks built from the decimal character.
void ApplyLocale(const QLocale &locale);

// "0" month-day-year, "1" day-month-year, "2" year-month-day; empty when the locale's
// short date puts the parts in some other order.
QString ShortDateOrderCode(const QLocale &locale);
QString BuildPictureMask(int integerDigits, int decimals, const QString &decimalCharacter);
// The Qt date format matching ShortDateFormat, for showing dates.
QString ShortDateQtFormat();
