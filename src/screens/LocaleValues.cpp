/*
 * Turns a QLocale into the program-wide date, decimal, currency and picture-mask values.
 * ApplyLocale detects the short-date order, writes the globals and builds the masks from the new
 * decimal character. ShortDateQtFormat turns the stored date format back into one Qt can display.
 */
#include "screens/LocaleValues.h"

#include "trace/ProgramValues.h"

QString ShortDateOrderCode(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Only the first occurrence of each letter counts: for "dd.MM.yy", d=0, M=3 and y=6, which
    // gives day-month-year, "1".
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return {};
    if (m < d && d < y)
        return QStringLiteral("0");
    if (d < m && m < y)
        return QStringLiteral("1");
    if (y < m && m < d)
        return QStringLiteral("2");
    return {};
}

// The first integer digit is required and the rest are optional: BuildPictureMask(3, 2, ".") gives
// "#[#][#][;.][#][#]". An integerDigits of 0 or 1 gives a single "#".
QString BuildPictureMask(int integerDigits, int decimals, const QString &decimalCharacter)
{
    QString mask = QStringLiteral("#");
    for (int i = 1; i < integerDigits; ++i)
        mask += QStringLiteral("[#]");
    mask += QStringLiteral("[;") + decimalCharacter + QStringLiteral("]");
    for (int i = 0; i < decimals; ++i)
        mask += QStringLiteral("[#]");
    return mask;
}

void ApplyLocale(const QLocale &locale)
{
    const QString code = ShortDateOrderCode(locale);
    // An unrecognised order returns an empty code, and then ShortDateFormat keeps its earlier
    // value.
    if (code == QLatin1String("0"))
        ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    else if (code == QLatin1String("1"))
        ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    else if (code == QLatin1String("2"))
        ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    DecimalCharacter = locale.decimalPoint();
    CurrencyCharacter = locale.currencySymbol(QLocale::CurrencySymbol);
    // The plain "C" locale has no currency; an empty symbol would make a fixed-amount
    // discount indistinguishable from no choice at all.
    if (CurrencyCharacter.isEmpty())
        CurrencyCharacter = QStringLiteral("$");
    PictureMask7x2 = BuildPictureMask(7, 2, DecimalCharacter);
    PictureMask7x4 = BuildPictureMask(7, 4, DecimalCharacter);
    PictureMask3x2 = BuildPictureMask(3, 2, DecimalCharacter);
    PictureMask3x3 = BuildPictureMask(3, 3, DecimalCharacter);
    DiscountAmountSymbol = CurrencyCharacter;
    DepositRequestAmountSymbol = CurrencyCharacter;
}

QString ShortDateQtFormat()
{
    // The stored format uses "mm" for the month, which Qt reads as minutes, so only that part is
    // uppercased: "dd/mm/yyyy" becomes "dd/MM/yyyy".
    QString format = ShortDateFormat;
    return format.replace(QStringLiteral("mm"), QStringLiteral("MM"));
}
