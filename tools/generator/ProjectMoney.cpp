/*
 * Computes the outstanding balance in one of four ways, chosen by whether sales tax and discount
 * are non-zero, truncating to cents after each step with TruncateToCents.
 */
#include "ProjectMoney.h"

#include "data/ValueRoutines.h"

double ProjectMoney::outstanding() const
{
    const auto tc = TruncateToCents;
    const double B = baseRate, T = taxableItems, L = otherItems, P = payments, S = salesTax, D = discount;
    const bool hasTax = S != 0;
    const bool hasDiscount = D != 0;
    // With both set, the discount comes off before tax, and tax is charged only on a positive
    // taxable sum.
    if (hasTax && hasDiscount) {
        const double bc = tc(B);
        const double off = discountIsAmount ? tc(D) : tc(D / 100 * bc);
        const double taxable = tc((B + T) - off);
        const double tax = taxable > 0 ? tc(S / 100 * taxable) : 0;
        return tc(((B - off + tax) + T + L) - P);
    }
    if (hasTax) {
        const double tax = tc((T + B) * (S / 100));
        return tc(((B + tax) + T + L) - P);
    }
    const double subtotal = tc((B + T) + L);
    if (hasDiscount) {
        const double off = discountIsAmount ? tc(D) : tc(D / 100 * B);
        return tc((subtotal - off) - P);
    }
    return tc(subtotal - P);
}
