/*
 * Turns a number into text by a display format. readPattern reads the fixed and maximum decimal
 * counts and the thousands flag from the format. FormatFloat rounds the value to the maximum with
 * DecimalText, trims trailing zeros down to the fixed count, groups the integral digits, and joins
 * the parts with the program's decimal character.
 */
#include "data/DisplayFormat.h"

#include "data/Money.h"
#include "trace/ProgramValues.h"

namespace {

struct NumberPattern
{
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

QChar formatPoint(const QString &format)
{
    // A '.' in the format, or a decimal character that is not exactly one character, makes '.' the
    // point. Otherwise, with a decimal character of ',', the format "0,00" reads ',' as its point.
    if (format.contains(QLatin1Char('.')) || DecimalCharacter.size() != 1)
        return QLatin1Char('.');
    const QChar local = DecimalCharacter.at(0);
    return format.contains(local) ? local : QLatin1Char('.');
}

NumberPattern readPattern(const QString &format)
{
    NumberPattern pattern;
    const QChar point = formatPoint(format);
    const int pointAt = format.indexOf(point);
    const QString integral = pointAt < 0 ? format : format.left(pointAt);
    // A comma that serves as the point cannot also group, so "0,00" with ',' as point shows no
    // thousands.
    pattern.thousands = point != QLatin1Char(',') && integral.contains(QLatin1Char(','));
    if (pointAt >= 0) {
        // Each '0' raises both counts and each '#' only the maximum. Tracing "0.0#": '0' gives min
        // 1 and max 1, then '#' gives max 2.
        for (const QChar c : format.mid(pointAt + 1)) {
            if (c == QLatin1Char('0'))
                pattern.minDecimals = ++pattern.maxDecimals;
            else if (c == QLatin1Char('#'))
                ++pattern.maxDecimals;
        }
    }
    return pattern;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes before every digit whose distance from the end is a multiple of three.
        // For "1234567", i=1 leaves 6 and i=4 leaves 3, giving 1,234,567. The separator is '.'
        // when the decimal character is ','.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += DecimalCharacter == QLatin1String(",") ? QLatin1Char('.') : QLatin1Char(',');
        grouped += digits.at(i);
    }
    return grouped;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    const NumberPattern pattern = readPattern(format);
    QString text = DecimalText(value, pattern.maxDecimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    // The rounded text is split at '.'. With a fixed count of 1, decimals "50" trim to "5".
    QString integral = text.section(QLatin1Char('.'), 0, 0);
    QString decimals = text.section(QLatin1Char('.'), 1);
    while (decimals.size() > pattern.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (pattern.thousands)
        integral = groupThousands(integral);
    // No decimals left, as with the format "0", means no point is written.
    text = decimals.isEmpty() ? integral : integral + DecimalCharacter + decimals;
    // A value that rounds to zero has no sign.
    return negative ? QLatin1Char('-') + text : text;
}
