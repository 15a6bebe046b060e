#pragma once

#include <QString>

#include <initializer_list>

// The one home of money: every amount the program works out, stores, shows, prints or
// writes to a file is settled and written here, so a balance is the same number on the
// screen, on paper, in the database and in an export.
//
// Amounts are doubles that hold whole cents (the nearest double to n/100). Sums are made
// in whole cents, never by adding doubles, so no stored balance is 1e-15 or -0.00.

// Money to cents: written with four decimals (rounded half away from zero at the fourth),
// then everything after the second decimal dropped. 12.349999 -> 12.35, -1.239 -> -1.23.
// A value that is not a finite number gives 0. Every computed amount passes through it.
double TruncateToCents(double value);

// Rounded half away from zero to as many decimals as the pattern has after its '.'
// ("0.00": two). Works on the value's decimal digits, so 2.675 gives 2.68.
double RoundByFormat(const QString &format, double value);

// Rounded to the decimals with halves going to the even digit (an invoice line's amount).
double RoundHalfToEven(double value, int decimals);

// The value rounded half away from zero to the decimals, written with '.' whatever the
// locale, without a sign when it rounds to zero. The digits every formatter starts from.
QString DecimalText(double value, int decimals);

// The whole cents of an amount, cut by TruncateToCents.
qint64 CentsOf(double amount);
// The amount of a number of cents.
double AmountOfCents(qint64 cents);
// Both amounts the same to the cent.
bool SameAmount(double a, double b);

// A sum of amounts made in whole cents, each amount cut to cents as it is added.
class TMoneySum
{
public:
    TMoneySum() = default;
    TMoneySum(std::initializer_list<double> amounts);

    TMoneySum &add(double amount);
    TMoneySum &subtract(double amount);
    double value() const { return AmountOfCents(m_cents); }
    qint64 cents() const { return m_cents; }

private:
    qint64 m_cents = 0;
};

// An amount with two decimals and the program's decimal character ("1234.50",
// "-3.10"), rounded half away from zero as the "0.00" pattern writes it (a stored amount
// is whole cents already), never "-0.00": what the screens, the reports and the files show.
QString FormatMoney(double amount);
// The same with '.' as the decimal point, for files read by other programs.
QString FormatMoneyWithPoint(double amount);
