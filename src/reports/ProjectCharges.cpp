/*
 * Works out what a project charges, line by line and in totals, from the project row and its line
 * items, and reads those line items from a dataset. ReadProjectLineItems turns the rows into
 * TProjectLineItem values, and WorkOutProjectCharges walks them twice. The first pass takes the
 * taxed items, so the sales tax can be computed on the running taxable sum. The second pass takes
 * the untaxed items into the non-taxable sum. Amounts go through TruncateToCents and TMoneySum,
 * and charges() adds the three sums back together.
 */
#include "reports/ProjectCharges.h"

#include "data/DataSet.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/ProjectMoney.h"
#include "trace/ProgramValues.h"

namespace {

// Both helpers read the named column of the project dataset's current row.
double Number(const TDataSet &project, const char *column)
{
    return project.FieldByName(QString::fromLatin1(column)).AsFloat();
}

QString Text(const TDataSet &project, const char *column)
{
    return project.FieldByName(QString::fromLatin1(column)).AsString();
}

// With discount 10, the amount form gives the currency character and the formatted 10, and the
// percent form gives NumberText(10) followed by "%".
QString DiscountText(double discount, bool isAmount)
{
    if (isAmount)
        return QStringLiteral(" Base Rate Discount @ ") + CurrencyCharacter + FormatMoney(discount);
    return QStringLiteral(" Base Rate Discount @ ") + NumberText(discount) + QStringLiteral("%");
}

// The rate with three decimals, right-aligned in six characters.
QString TaxRateText(double salesTax)
{
    // For example, 7.25 becomes "7.250" with the decimal character swapped in and one space of
    // padding. A rate of 10.5 fills the six characters exactly. Qt's rightJustified does not cut a
    // longer text.
    return QString::number(salesTax, 'f', 3).replace(u'.', DecimalCharacter).rightJustified(6);
}

} // namespace

double TProjectCharges::charges() const
{
    // The same sum as ReceiptFigures::charges in the receipt.
    return TMoneySum {taxable, nonTaxable, tax}.value();
}

TProjectCharges WorkOutProjectCharges(const TDataSet &project, const std::vector<TProjectLineItem> &items)
{
    TProjectCharges charges;
    const double baseRate = Number(project, "PROJECT_BASE_RATE");
    const double salesTax = Number(project, "PROJECT_SALES_TAX");
    const double discount = Number(project, "PROJECT_DISCOUNT");
    const bool discountIsAmount = DiscountIsAmount(Text(project, "EXPAND_CHAR10"));
    // A percent discount comes off the base rate: 10 on a base of 125.00 gives 12.5, kept as
    // 12.50.
    const double discountAmount = TruncateToCents(discountIsAmount ? discount : discount / 100 * baseRate);
    charges.discountText = DiscountText(discount, discountIsAmount);
    charges.taxable = baseRate;
    // Only a taxed project lists the discount and takes it off the taxable sum before the tax.
    // Otherwise the full base rate stays taxable and the discount is left in untaxedDiscount.
    if (salesTax > 0 && discount > 0) {
        charges.lines.push_back({charges.discountText, -discountAmount});
        charges.taxable = TMoneySum {charges.taxable}.subtract(discountAmount).value();
    }
    for (const TProjectLineItem &item : items)
        if (item.taxed) {
            // The true flag marks an item line, so the receipt keeps two lines free before
            // printing it.
            charges.lines.push_back({QStringLiteral(" ") + item.key, item.rate, true});
            charges.taxable = TMoneySum {charges.taxable, item.rate}.value();
        }
    // For example, 7.25 percent of a taxable 112.50 is 8.15625, and truncating it to cents gives
    // 8.15. When the taxable sum is zero or less, no tax line is added.
    if (salesTax > 0 && charges.taxable > 0) {
        charges.tax = TruncateToCents(salesTax / 100 * charges.taxable);
        charges.lines.push_back(
            {QStringLiteral(" Sales Tax @ ") + TaxRateText(salesTax) + QStringLiteral("%"), charges.tax});
    }
    // The untaxed items come after the tax line, so they never enter the taxable sum.
    for (const TProjectLineItem &item : items)
        if (!item.taxed) {
            charges.lines.push_back({QStringLiteral(" ") + item.key, item.rate, true});
            charges.nonTaxable = TMoneySum {charges.nonTaxable, item.rate}.value();
        }
    if (discount > 0 && !(salesTax > 0))
        charges.untaxedDiscount = discountAmount;
    return charges;
}

std::vector<TProjectLineItem> ReadProjectLineItems(TDataSet &lineItems)
{
    std::vector<TProjectLineItem> items;
    // An inactive dataset gives an empty list.
    if (!lineItems.Active())
        return items;
    // Starts from the first row and leaves the dataset at Eof. Only a trimmed option of exactly
    // "1" counts as taxed.
    for (lineItems.First(); !lineItems.Eof(); lineItems.Next())
        items.push_back({lineItems.FieldByName(QStringLiteral("LINE_ITEM_KEY")).AsString(),
            lineItems.FieldByName(QStringLiteral("PROJECT_LINE_ITEM_RATE")).AsFloat(),
            lineItems.FieldByName(QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX")).AsString().trimmed() == u"1"});
    return items;
}
