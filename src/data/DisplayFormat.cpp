#include "data/DisplayFormat.h"

#include "trace/ProgramValues.h"

#include <cmath>
#include <limits>

namespace {

struct NumberPattern
{
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

QChar formatPoint(const QString &format)
{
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
    pattern.thousands = point != QLatin1Char(',') && integral.contains(QLatin1Char(','));
    if (pointAt >= 0) {
        for (const QChar c : format.mid(pointAt + 1)) {
            if (c == QLatin1Char('0'))
                pattern.minDecimals = ++pattern.maxDecimals;
            else if (c == QLatin1Char('#'))
                ++pattern.maxDecimals;
        }
    }
    return pattern;
}

// Half away from zero at the given decimals; the small nudge keeps 2.675 (stored as
// 2.67499999...) rounding up as the user reads it.
double roundAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::fabs(value) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon());
    return std::copysign(std::floor(scaled + 0.5) / scale, value);
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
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
    const double rounded = roundAway(value, pattern.maxDecimals);
    QString text = QString::number(std::fabs(rounded), 'f', pattern.maxDecimals);
    QString integral = text.section(QLatin1Char('.'), 0, 0);
    QString decimals = text.section(QLatin1Char('.'), 1);
    while (decimals.size() > pattern.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (pattern.thousands)
        integral = groupThousands(integral);
    text = decimals.isEmpty() ? integral : integral + DecimalCharacter + decimals;
    // A value that rounds to zero has lost its sign (copysign gave -0.0).
    return rounded < 0 ? QLatin1Char('-') + text : text;
}
