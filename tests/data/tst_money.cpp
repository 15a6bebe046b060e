/*
 * Table-driven Qt tests of the program's money arithmetic, none of which needs a database: cutting
 * to whole cents, rounding by a display pattern, rounding half to even, running sums and text
 * formatting. Each _data slot lists rows, and its partner fetches one row, calls the routine once
 * and compares, mostly through exactly(). Zero results are also checked for a clear sign bit. Two
 * tests change process-wide settings (the default locale and DecimalCharacter) and put them back
 * before comparing, since a failing check returns from the slot and would otherwise leave them
 * changed for later tests.
 */
#include "data/Money.h"
#include "trace/ProgramValues.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Doubles compared bit for bit through their shortest exact text, so 12.34 and
// 12.340000000000002 differ.
QString exactly(double value)
{
    // Seventeen significant digits tell any two distinct finite doubles apart, so equal texts mean
    // equal values, not values that merely agree to a few decimals.
    return QString::number(value, 'g', 17);
}

} // namespace

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void truncateToCents_data();
    void truncateToCents();
    void roundByFormat_data();
    void roundByFormat();
    void numbersIgnoreTheLocale();
    void roundHalfToEven_data();
    void roundHalfToEven();
    void sumsAreWholeCents_data();
    void sumsAreWholeCents();
    void formatMoney_data();
    void formatMoney();
};

void TestMoney::truncateToCents_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("cents");
    QTest::newRow("third decimal dropped") << 12.3456 << 12.34;
    // The expected values fit rounding to four decimals before the cut: 12.349999 becomes 12.3500
    // and stays 12.35, and 2.99996 becomes 3.0000, while 2.999 becomes 2.9990 and is cut to 2.99.
    QTest::newRow("fourth decimal rounds up first") << 12.349999 << 12.35;
    QTest::newRow("negative towards zero") << -1.239 << -1.23;
    QTest::newRow("2.999") << 2.999 << 2.99;
    QTest::newRow("2.99996 carries") << 2.99996 << 3.0;
    QTest::newRow("half cent cut") << 35.525 << 35.52;
    // In decimals, 7.25% of 490 is exactly 35.525 and (40 + 500) x 7.25% is exactly 39.15; these
    // rows expect the decimal answer whichever side of it the binary product lands.
    QTest::newRow("tax 7.25% of 490") << 7.25 / 100 * 490.0 << 35.52;
    QTest::newRow("tax on 540 at 7.25%") << (40.0 + 500.0) * (7.25 / 100) << 39.15;
    QTest::newRow("tax 6% of 90") << 6.0 / 100 * 90.0 << 5.40;
    QTest::newRow("half of 100.05") << 100.05 / 2 << 50.02;
    QTest::newRow("binary sum") << 0.1 + 0.2 << 0.30;
    QTest::newRow("largest amount") << 9999999.99 << 9999999.99;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("tiny negative is plain zero") << -0.004 << 0.0;
    QTest::newRow("negative carry") << -0.99996 << -1.0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0.0;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 0.0;
}

void TestMoney::truncateToCents()
{
    QFETCH(double, value);
    QFETCH(double, cents);
    const double result = TruncateToCents(value);
    QCOMPARE(exactly(result), exactly(cents));
    // Zero must not come back as -0.0, which compares equal to 0.0 and so needs its own sign
    // check; cutting -0.004 is the row that produces it.
    QVERIFY(!(result == 0.0 && std::signbit(result)));
}

void TestMoney::roundByFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    // 2.675 and 1.005 have no exact double and are stored just below the half, yet the rows expect
    // them rounded up as their decimals read; 2.674999, truly below the half, goes down.
    QTest::newRow("2.675 is a half") << "0.00" << 2.675 << 2.68;
    QTest::newRow("-2.675 away from zero") << "0.00" << -2.675 << -2.68;
    QTest::newRow("1.005 is a half") << "0.00" << 1.005 << 1.01;
    QTest::newRow("below half") << "0.00" << 2.674999 << 2.67;
    QTest::newRow("rate times measure") << "0.00" << 12.5 * 28.5 << 356.25;
    QTest::newRow("no decimals half") << "0" << 2.5 << 3.0;
    QTest::newRow("no decimals negative half") << "0" << -2.5 << -3.0;
    QTest::newRow("three decimals") << "0.000" << 1.0005 << 1.001;
    // Only the pattern's decimal count is expected to matter: grouping marks change nothing, and
    // 0.## rounds to two places, so 0.125 gives 0.13.
    QTest::newRow("grouped pattern") << "#,##0.00" << 1234.565 << 1234.57;
    QTest::newRow("hash decimals") << "0.##" << 0.125 << 0.13;
    QTest::newRow("carry into integer") << "0.00" << 9.995 << 10.0;
    QTest::newRow("small negative to zero") << "0.00" << -0.004 << 0.0;
    QTest::newRow("huge unchanged") << "0.00" << 1e20 << 1e20;
}

void TestMoney::roundByFormat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(double, rounded);
    const double result = RoundByFormat(format, value);
    QCOMPARE(exactly(result), exactly(rounded));
    QVERIFY(!(result == 0.0 && std::signbit(result)));
}

void TestMoney::numbersIgnoreTheLocale()
{
    const QLocale previous;
    // A German locale writes a comma for the decimal point; the default is restored before any
    // QCOMPARE, because a failed compare returns at once.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double cents = TruncateToCents(12.349999);
    const double rounded = RoundByFormat(QStringLiteral("0.00"), 2.675);
    QLocale::setDefault(previous);
    QCOMPARE(exactly(cents), exactly(12.35));
    QCOMPARE(exactly(rounded), exactly(2.68));
    // TruncateToCents maps NaN to 0.0, but RoundByFormat is expected to pass NaN through.
    QVERIFY(std::isnan(RoundByFormat(QStringLiteral("0.00"), std::nan(""))));
}

void TestMoney::roundHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // Halves go to the even last digit: 2.125 to 2.12, 2.135 to 2.14, and 0.33335 to 0.3334; 1.005
    // is expected to count as a half and go down to 1.00.
    QTest::newRow("half to even down") << 2.125 << 2 << 2.12;
    QTest::newRow("half to even up") << 2.135 << 2 << 2.14;
    QTest::newRow("1.005 counts as a half") << 1.005 << 2 << 1.0;
    QTest::newRow("line 1.5 x 10") << 1.5 * 10.0 << 2 << 15.0;
    QTest::newRow("four decimals") << 0.33335 << 4 << 0.3334;
}

void TestMoney::roundHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(exactly(RoundHalfToEven(value, decimals)), exactly(rounded));
}

void TestMoney::sumsAreWholeCents_data()
{
    QTest::addColumn<QList<double>>("added");
    QTest::addColumn<QList<double>>("subtracted");
    QTest::addColumn<double>("sum");
    // Plain double sums of these amounts can leave residues such as 0.30000000000000004; the
    // running sum is expected to stay on whole cents, and the 149.999 row shows each amount is cut
    // as it is added.
    QTest::newRow("19.99 paid as 9.99 + 10.00") << QList<double> {19.99} << QList<double> {9.99, 10.00} << 0.0;
    QTest::newRow("0.1 + 0.2") << QList<double> {0.1, 0.2} << QList<double> {} << 0.3;
    QTest::newRow("three thirds of 100") << QList<double> {33.33, 33.33, 33.34} << QList<double> {} << 100.0;
    QTest::newRow("amounts cut as added") << QList<double> {149.999} << QList<double> {} << 149.99;
    QTest::newRow("a credit") << QList<double> {265.61} << QList<double> {1000.00} << -734.39;
}

void TestMoney::sumsAreWholeCents()
{
    QFETCH(QList<double>, added);
    QFETCH(QList<double>, subtracted);
    QFETCH(double, sum);
    TMoneySum total;
    for (const double amount : added)
        total.add(amount);
    for (const double amount : subtracted)
        total.subtract(amount);
    QCOMPARE(exactly(total.value()), exactly(sum));
    // Either the total is negative or its sign bit is clear, so an exact zero is never held as
    // -0.0.
    QVERIFY(!std::signbit(total.value()) || total.value() < 0);
    QCOMPARE(total.cents(), CentsOf(sum));
    QVERIFY(SameAmount(total.value(), sum));
}

void TestMoney::formatMoney_data()
{
    QTest::addColumn<QString>("decimalCharacter");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("withPoint");
    QTest::newRow("plain") << "." << 697.12 << "697.12"
                           << "697.12";
    QTest::newRow("whole") << "." << 5.0 << "5.00"
                           << "5.00";
    // A float residue of about -1.8e-15, -0.0 and -0.004 are all expected to print as 0.00 with no
    // minus sign.
    QTest::newRow("float residue is zero") << "." << -1.7763568394002505e-15 << "0.00"
                                           << "0.00";
    QTest::newRow("minus zero") << "." << -0.0 << "0.00"
                                << "0.00";
    QTest::newRow("credit") << "." << -734.39 << "-734.39"
                            << "-734.39";
    QTest::newRow("rounded like the pattern") << "." << 2.675 << "2.68" << "2.68";
    QTest::newRow("just below zero") << "." << -0.004 << "0.00" << "0.00";
    QTest::newRow("largest") << "." << 9999999.99 << "9999999.99"
                             << "9999999.99";
    QTest::newRow("comma locale") << "," << 1234.5 << "1234,50"
                                  << "1234.50";
}

void TestMoney::formatMoney()
{
    QFETCH(QString, decimalCharacter);
    QFETCH(double, amount);
    QFETCH(QString, text);
    QFETCH(QString, withPoint);
    const QString previous = DecimalCharacter;
    // DecimalCharacter is program-wide, so it is restored before the comparisons;
    // FormatMoneyWithPoint is expected to keep a point even under a comma setting.
    DecimalCharacter = decimalCharacter;
    const QString shown = FormatMoney(amount);
    const QString written = FormatMoneyWithPoint(amount);
    DecimalCharacter = previous;
    QCOMPARE(shown, text);
    QCOMPARE(written, withPoint);
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
