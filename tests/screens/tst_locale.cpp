/*
 * Checks that ApplyLocale rewrites the program's global locale values. These are the short date
 * format in the locale's order of day, month and year, the decimal character and the numeric
 * picture masks built from it, and the currency symbol also used for discount and deposit amounts.
 * Each test applies its own locale because these globals keep whatever was applied last.
 */
#include "screens/LocaleValues.h"
#include "trace/ProgramValues.h"

#include <QtTest>

class LocaleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortDateFormatFollowsTheLocaleOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("month-day-year") << "en_US" << "mm/dd/yyyy";
        QTest::newRow("day-month-year") << "en_GB" << "dd/mm/yyyy";
        // German dates use dots, yet the expected format still uses slashes, so only the order is
        // taken from the locale.
        QTest::newRow("day-month-year, dots") << "de_DE" << "dd/mm/yyyy";
        QTest::newRow("year-month-day") << "sv_SE" << "yyyy/mm/dd";
        QTest::newRow("year-month-day, hungarian") << "hu_HU" << "yyyy/mm/dd";
    }
    void shortDateFormatFollowsTheLocaleOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        // A marker is set first, so a format that ApplyLocale fails to set cannot pass by chance.
        ShortDateFormat = QStringLiteral("unchanged");
        ApplyLocale(QLocale(locale));
        QCOMPARE(ShortDateFormat, format);
    }

    void masksCarryTheDecimalCharacter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("point") << "en_US" << ".";
        QTest::newRow("comma") << "de_DE" << ",";
    }
    void masksCarryTheDecimalCharacter()
    {
        QFETCH(QString, locale);
        QFETCH(QString, decimal);
        ApplyLocale(QLocale(locale));
        QCOMPARE(DecimalCharacter, decimal);
        // Each mask is one required digit, then optional digits, then an optional group of the
        // literal decimal character and its places. The semicolon marks the next character as a
        // literal, e.g. 7x2 takes up to seven digits and two decimals.
        QCOMPARE(PictureMask7x2, QStringLiteral("#[#][#][#][#][#][#][;%1][#][#]").arg(decimal));
        QCOMPARE(PictureMask7x4, QStringLiteral("#[#][#][#][#][#][#][;%1][#][#][#][#]").arg(decimal));
        QCOMPARE(PictureMask3x2, QStringLiteral("#[#][#][;%1][#][#]").arg(decimal));
        QCOMPARE(PictureMask3x3, QStringLiteral("#[#][#][;%1][#][#][#]").arg(decimal));
    }

    void amountSymbolsAreTheCurrency()
    {
        ApplyLocale(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(CurrencyCharacter, QStringLiteral("€"));
        QCOMPARE(DiscountAmountSymbol, CurrencyCharacter);
        QCOMPARE(DepositRequestAmountSymbol, CurrencyCharacter);
        ApplyLocale(QLocale(QStringLiteral("en_US")));
        QCOMPARE(CurrencyCharacter, QStringLiteral("$"));
        // The C locale leaves the discount symbol as the dollar sign.
        ApplyLocale(QLocale::c());
        QCOMPARE(DiscountAmountSymbol, QStringLiteral("$"));
    }
};

QTEST_MAIN(LocaleTest)
#include "tst_locale.moc"
