#include "data/Money.h"

#include "trace/ProgramValues.h"

#include <cmath>

namespace {

constexpr int SignificantDigits = 15;

// The whole number of 10^-decimals units nearest to |value|, halves away from zero, as
// digits. The value is first read as its 15 significant digits, which is what the number
// means; its exact binary expansion (2.675 is 2.67499999...) would round the wrong way.
QString RoundedUnits(double value, int decimals)
{
    const QString scientific = QString::number(std::fabs(value), 'e', SignificantDigits - 1);
    const QString digits = scientific.left(1) + scientific.mid(2, SignificantDigits - 1);
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    const int kept = exponent + 1 + decimals;
    if (kept >= SignificantDigits)
        return digits + QString(kept - SignificantDigits, QLatin1Char('0'));
    if (kept < 0)
        return QStringLiteral("0");
    const bool roundUp = digits.at(kept) >= QLatin1Char('5');
    const qint64 units = (kept == 0 ? 0 : digits.left(kept).toLongLong()) + (roundUp ? 1 : 0);
    return QString::number(units);
}

// The number of '0' or '#' places right after the first '.' of the pattern's first section.
int PatternDecimals(const QString &format)
{
    const QString section = format.section(QLatin1Char(';'), 0, 0);
    const int point = section.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int decimals = 0;
    for (int i = point + 1; i < section.size(); ++i) {
        if (section.at(i) != QLatin1Char('0') && section.at(i) != QLatin1Char('#'))
            break;
        ++decimals;
    }
    return decimals;
}

// Minus zero shows as "-0.00"; money never needs it.
double WithoutNegativeZero(double value)
{
    return value == 0.0 ? 0.0 : value;
}

} // namespace

QString DecimalText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = RoundedUnits(value, decimals);
    const bool zero = text.count(QLatin1Char('0')) == text.size();
    if (text.size() <= decimals)
        text.prepend(QString(decimals + 1 - text.size(), QLatin1Char('0')));
    if (decimals > 0)
        text.insert(text.size() - decimals, QLatin1Char('.'));
    if (value < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

double TruncateToCents(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    const QString fourDecimals = DecimalText(value, 4);
    bool ok = false;
    const double cents = fourDecimals.left(fourDecimals.indexOf(QLatin1Char('.')) + 3).toDouble(&ok);
    return ok ? WithoutNegativeZero(cents) : 0.0;
}

double RoundByFormat(const QString &format, double value)
{
    if (!std::isfinite(value))
        return value;
    return WithoutNegativeZero(DecimalText(value, PatternDecimals(format)).toDouble());
}

// The scaled value is written out first so that 1.005 x 100 counts as the 100.5 it
// stands for.
double RoundHalfToEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(value * scale, 'f', 6).toDouble();
    return WithoutNegativeZero(std::nearbyint(scaled) / scale);
}

qint64 CentsOf(double amount)
{
    return std::llround(TruncateToCents(amount) * 100.0);
}

double AmountOfCents(qint64 cents)
{
    return WithoutNegativeZero(double(cents) / 100.0);
}

bool SameAmount(double a, double b)
{
    return CentsOf(a) == CentsOf(b);
}

TMoneySum::TMoneySum(std::initializer_list<double> amounts)
{
    for (const double amount : amounts)
        add(amount);
}

TMoneySum &TMoneySum::add(double amount)
{
    m_cents += CentsOf(amount);
    return *this;
}

TMoneySum &TMoneySum::subtract(double amount)
{
    m_cents -= CentsOf(amount);
    return *this;
}

QString FormatMoneyWithPoint(double amount)
{
    return DecimalText(amount, 2);
}

QString FormatMoney(double amount)
{
    QString text = FormatMoneyWithPoint(amount);
    if (DecimalCharacter != QLatin1String("."))
        text.replace(QLatin1Char('.'), DecimalCharacter);
    return text;
}
