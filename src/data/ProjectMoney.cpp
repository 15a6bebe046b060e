/*
 * Works out a project's outstanding balance in one of four fixed orders of operations, chosen by
 * whether sales tax and discount are nonzero, cutting steps to cents with TruncateToCents. It also
 * settles the deposit request, the default sales tax and a per-unit base rate. Nothing here reads
 * the database: callers pass the row's figures in.
 */
#include "data/ProjectMoney.h"
#include "data/Money.h"

#include "data/ValueRoutines.h"
#include "trace/ProgramValues.h"

namespace {

ProjectBalance TaxAndDiscount(const ProjectMoney &m)
{
    const auto tc = TruncateToCents;
    ProjectBalance r;
    const double baseCents = tc(m.baseRate);
    // A percentage is taken of the base rate already cut to cents: 10% of 123.456 is 10 / 100 x
    // 123.45 = 12.345, cut to 12.34.
    r.discount = m.discountIsAmount ? tc(m.discount) : tc(m.discount / 100 * baseCents);
    r.taxable = tc((m.baseRate + m.taxableItems) - r.discount);
    // A zero or negative taxable figure gets no tax rather than a negative one.
    r.tax = r.taxable > 0 ? tc(m.salesTax / 100 * r.taxable) : 0;
    r.outstanding = tc(((m.baseRate - r.discount + r.tax) + m.taxableItems + m.otherItems) - m.payments);
    return r;
}

ProjectBalance TaxOnly(const ProjectMoney &m)
{
    const auto tc = TruncateToCents;
    ProjectBalance r;
    r.taxable = tc(m.taxableItems + m.baseRate);
    // Unlike TaxAndDiscount, the tax is worked on the uncut sum and cut only once.
    r.tax = tc((m.taxableItems + m.baseRate) * (m.salesTax / 100));
    r.outstanding = tc(((m.baseRate + r.tax) + m.taxableItems + m.otherItems) - m.payments);
    return r;
}

ProjectBalance DiscountOnly(const ProjectMoney &m)
{
    const auto tc = TruncateToCents;
    ProjectBalance r;
    const double subtotal = tc((m.baseRate + m.taxableItems) + m.otherItems);
    // Here the percentage is taken of the uncut base rate, unlike TaxAndDiscount.
    r.discount = m.discountIsAmount ? tc(m.discount) : tc(m.discount / 100 * m.baseRate);
    r.outstanding = tc((subtotal - r.discount) - m.payments);
    return r;
}

ProjectBalance Plain(const ProjectMoney &m)
{
    const auto tc = TruncateToCents;
    ProjectBalance r;
    const double subtotal = tc((m.baseRate + m.taxableItems) + m.otherItems);
    r.outstanding = tc(subtotal - m.payments);
    return r;
}

} // namespace

double ProjectMoney::outstanding() const
{
    return DetermineOutstandingBalance(*this).outstanding;
}

ProjectBalance DetermineOutstandingBalance(const ProjectMoney &money)
{
    // Exact comparisons with 0 pick the case, so a discount of 0 counts as none even when it is an
    // amount.
    const bool hasTax = money.salesTax != 0;
    const bool hasDiscount = money.discount != 0;
    if (hasTax && hasDiscount)
        return TaxAndDiscount(money);
    if (hasTax)
        return TaxOnly(money);
    if (hasDiscount)
        return DiscountOnly(money);
    return Plain(money);
}

bool DiscountIsAmount(const QString &discountType)
{
    return discountType == DiscountAmountSymbol;
}

bool DepositRequestIsAmount(const QString &depositType)
{
    return depositType == DepositRequestAmountSymbol;
}

DepositDecision ApplyDepositRules(double deposit, bool depositIsAmount, double outstanding, bool mainPageShown)
{
    using Outcome = DepositDecision::Outcome;
    const double balance = TruncateToCents(outstanding);
    // Checked before the fixed-amount rule: outstanding 0.004 cuts to 0, so a positive deposit
    // becomes ZeroedPaidOff. A negative (overpaid) balance does not match here.
    if (TruncateToCents(deposit) > 0 && balance == 0)
        return {Outcome::ZeroedPaidOff, 0};
    if (depositIsAmount && balance < TruncateToCents(deposit)) {
        // Refused hands the entered deposit back unchanged.
        if (mainPageShown)
            return {Outcome::Refused, deposit};
        // Deposit 50 on balance 30 gives 30; on balance -10 it gives 0.
        return {Outcome::CutToBalance, balance > 0 ? balance : 0};
    }
    return {Outcome::Kept, deposit};
}

double DefaultSalesTax(
    const QString &option, double businessSalesTax, const QString &businessState, const QString &customerState)
{
    if (option == QLatin1String("ALL"))
        return businessSalesTax;
    if (option != QLatin1String("STATE"))
        return 0;
    return businessState == customerState ? businessSalesTax : 0;
}

PerUnitRate PerUnitBaseRate(double calculationRate, double lastDistance, double measuredValue)
{
    // The exact comparison means a measure stored again with the same value leaves B alone; a
    // calculation rate of 0 marks a pose not priced per unit. Rate 2.5 x value 3.333 = 8.3325
    // gives B 8.33.
    if (calculationRate == 0 || lastDistance == measuredValue)
        return {};
    return {true, measuredValue, RoundByFormat(QStringLiteral("0.00"), calculationRate * measuredValue)};
}
