/*
 * Reads and writes the short dates that the date pickers use. splitDate matches three groups of
 * digits and gives them to day, month and year by the order of the letters in the short date
 * format, which fieldOrder works out. ParseShortDate widens a one- or two-digit year through the
 * century window, and ParseShortDateTime adds an optional time read by parseTime.
 */
#include "platform/DBDateText.h"

#include "data/FieldValue.h"

#include <QRegularExpression>

namespace {

struct DateParts
{
    int day = 0;
    int month = 0;
    QString year;
};

// Where day, month and year stand in the format: indexes 0..2 in that order.
void fieldOrder(const QString &format, int &dayAt, int &monthAt, int &yearAt)
{
    const QString lower = format.toLower();
    const int d = int(lower.indexOf(QLatin1Char('d')));
    const int m = int(lower.indexOf(QLatin1Char('m')));
    const int y = int(lower.indexOf(QLatin1Char('y')));
    // Each index counts how many of the other two letters come earlier: "dd/mm/yyyy" has d at 0, m
    // at 3 and y at 6, giving day 0, month 1 and year 2.
    dayAt = (d > m) + (d > y);
    monthAt = (m > d) + (m > y);
    yearAt = (y > d) + (y > m);
}

bool splitDate(const QString &text, const QString &format, DateParts &parts)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return false;
    const QString pieces[3] = {match.captured(1), match.captured(2), match.captured(3)};
    int dayAt = 0, monthAt = 1, yearAt = 2;
    fieldOrder(format, dayAt, monthAt, yearAt);
    // A four-digit first piece is a year whatever the format says (ISO order).
    if (pieces[0].size() > 2 && yearAt != 0) {
        // "2024-03-05" under "mm/dd/yyyy" thus reads as year 2024, month 3, day 5.
        yearAt = 0;
        monthAt = 1;
        dayAt = 2;
    }
    // A day or month longer than two digits rejects the text: "12/2024/05" under "mm/dd/yyyy"
    // fails on the day piece "2024".
    if (pieces[dayAt].size() > 2 || pieces[monthAt].size() > 2)
        return false;
    parts.day = pieces[dayAt].toInt();
    parts.month = pieces[monthAt].toInt();
    parts.year = pieces[yearAt];
    return true;
}

QTime parseTime(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm]?)?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return QTime();
    int hour = match.captured(1).toInt();
    const QString half = match.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return QTime();
        // With AM or PM, 12 AM becomes hour 0, 12 PM stays 12 and 3 PM becomes 15; "A" or "P"
        // alone also counts.
        hour = hour % 12 + (half.startsWith(QLatin1Char('P')) ? 12 : 0);
    }
    // Missing seconds read as 0; a time that is out of range, such as "25:00", gives an invalid
    // QTime.
    return QTime(hour, match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

int YearInCenturyWindow(int twoDigitYear, int centuryStart)
{
    // With 1950, "49" gives 1949, which is before the window, so it becomes 2049; "50" gives 1950
    // and stays.
    int year = centuryStart - centuryStart % 100 + twoDigitYear;
    if (year < centuryStart)
        year += 100;
    return year;
}

QDate ParseShortDate(const QString &text, int centuryStart, const QString &shortDateFormat)
{
    DateParts parts;
    if (!splitDate(text.trimmed(), shortDateFormat, parts))
        return QDate();
    const int year
        = parts.year.size() <= 2 ? YearInCenturyWindow(parts.year.toInt(), centuryStart) : parts.year.toInt();
    // An impossible day such as February 30 gives an invalid QDate, so that text is not a date.
    return QDate(year, parts.month, parts.day);
}

QDateTime ParseShortDateTime(const QString &text, int centuryStart, const QString &shortDateFormat)
{
    const QString trimmed = text.trimmed();
    // The date and the time are split at the first space.
    const qsizetype gap = trimmed.indexOf(QLatin1Char(' '));
    const QDate date = ParseShortDate(gap < 0 ? trimmed : trimmed.left(gap), centuryStart, shortDateFormat);
    if (!date.isValid())
        return QDateTime();
    const QTime time = gap < 0 ? QTime(0, 0) : parseTime(trimmed.mid(gap + 1).trimmed());
    // A time that cannot be read makes the whole value invalid rather than falling back to
    // midnight.
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QString ShortDateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // The time is always written on the 24-hour clock with seconds.
    return DateText(dateTime.date()) + QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}
