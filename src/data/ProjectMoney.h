#pragma once

#include <QString>

// A project's money: the outstanding balance from base rate, discount, sales tax, line
// items and payments, and the deposit request held within it. Plain arithmetic on the
// row's values, so the data module's rules, the reports and the shop generator all settle
// cents the same way.

// The figures of one project row. An empty column counts as 0.
struct ProjectMoney
{
    double baseRate = 0; // B
    double discount = 0; // D: percent, or an amount when discountIsAmount
    bool discountIsAmount = false;
    double salesTax = 0; // S, percent
    double taxableItems = 0; // T
    double otherItems = 0; // L
    double payments = 0; // P

    double outstanding() const; // O
};

// The steps of the balance, each cut to cents where the rule cuts it. Without sales tax
// no taxable figure is worked out (0); without a discount the discount is 0.
struct ProjectBalance
{
    double discount = 0;
    double taxable = 0;
    double tax = 0;
    double outstanding = 0;
};

// Tax is charged on the base rate and the taxable line items after the discount; the
// discount comes off the base rate only. The four cases (tax and discount present or
// not) keep their own order of operations, so their cents are those the shop has always
// billed.
ProjectBalance DetermineOutstandingBalance(const ProjectMoney &money);

// A discount or deposit type holding the amount symbol is a fixed amount.
bool DiscountIsAmount(const QString &discountType);
bool DepositRequestIsAmount(const QString &depositType);

inline const QString PaidOffDepositMessage
    = QStringLiteral("Deposit Request will be set to zero when there is no outstanding balance...");
inline const QString FixedDepositTooLargeMessage
    = QStringLiteral("The fixed rate Deposit Request cannot be larger than the outstanding balance for the project.");

// What the deposit rules make of a deposit request once the balance is known.
struct DepositDecision
{
    enum class Outcome {
        Kept,
        ZeroedPaidOff, // tell the user (PaidOffDepositMessage), then store 0
        Refused, // an amount above the balance typed on the "Main" page
        CutToBalance, // an amount above the balance after a totals post: cut silently
    };
    Outcome outcome = Outcome::Kept;
    double deposit = 0;
};

// A paid-off project asks no deposit; a fixed deposit may not exceed the balance. Typed
// on the "Main" page it is refused, otherwise (a line item or payment moved the balance)
// it is cut. Never cut below 0: an overpaid project asks no deposit, it does not owe a
// negative one. A percentage stays as entered.
DepositDecision ApplyDepositRules(double deposit, bool depositIsAmount, double outstanding, bool mainPageShown);

// The default sales-tax rate of a new project: the business rate for option "ALL", for
// option "STATE" only when the customer's primary state is the business state (exactly,
// letter case included), else 0.
double DefaultSalesTax(
    const QString &option, double businessSalesTax, const QString &businessState, const QString &customerState);

// The base rate of a per-unit pose when its rate measure was measured again: the new
// measured value and B = rate x value to the cent. Nothing changes (false) when the
// project is not priced per unit or the value is the one last used.
struct PerUnitRate
{
    bool changed = false;
    double distance = 0; // M
    double baseRate = 0; // B
};
PerUnitRate PerUnitBaseRate(double calculationRate, double lastDistance, double measuredValue);
