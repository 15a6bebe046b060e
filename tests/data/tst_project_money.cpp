// A project's money worked out from its row: the outstanding balance in its four cases,
// the deposit rules, the default sales tax and the per-unit base rate, to the cent.
#include "data/ProjectMoney.h"
#include "trace/ProgramValues.h"

#include <QtTest>

namespace {

// Doubles compared bit for bit through their shortest exact text: a result one binary
// step away from the cent it should be fails.
QString exactly(double value)
{
    // Seventeen significant digits are enough to tell any two doubles apart. A plain QCOMPARE on
    // doubles would use a fuzzy comparison and let an off-by-one-step result pass.
    return QString::number(value, 'g', 17);
}

} // namespace

// Registering the enum as a metatype lets it be a test data column and be fetched through QTEST.
Q_DECLARE_METATYPE(DepositDecision::Outcome)

class TestProjectMoney : public QObject
{
    Q_OBJECT

private slots:
    void outstandingBalance_data();
    void outstandingBalance();
    void amountSymbols();
    void depositRules_data();
    void depositRules();
    void defaultSalesTax_data();
    void defaultSalesTax();
    void perUnitBaseRate_data();
    void perUnitBaseRate();
};

void TestProjectMoney::outstandingBalance_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("taxableItems");
    QTest::addColumn<double>("otherItems");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("salesTax");
    QTest::addColumn<double>("discount");
    QTest::addColumn<bool>("discountIsAmount");
    QTest::addColumn<double>("expectedDiscount");
    QTest::addColumn<double>("expectedTaxable");
    QTest::addColumn<double>("expectedTax");
    // The rows fit taxable = base − discount + taxable items, and outstanding = taxable + tax +
    // other − paid. Taking the first row: 10% of 500 is 50, so taxable is 500 − 50 + 40 = 490. The
    // tax is 7.25% of 490 = 35.525, which is cut to 35.52, and outstanding is 490 + 35.52 + 25 −
    // 100 = 450.52.
    QTest::addColumn<double>("expectedOutstanding");

    // base taxable other paid tax% discount amount? -> discount taxable tax O
    QTest::newRow("tax and % discount: 35.525 is cut to 35.52")
        << 500.0 << 40.0 << 25.0 << 100.0 << 7.25 << 10.0 << false << 50.00 << 490.00 << 35.52 << 450.52;
    QTest::newRow("tax without discount")
        << 500.0 << 40.0 << 25.0 << 100.0 << 7.25 << 0.0 << false << 0.0 << 540.00 << 39.15 << 504.15;
    // 120 − 30 = 90 is taxable, 6% of it is 5.40, and the outstanding balance is 95.40.
    QTest::newRow("amount discount under tax")
        << 120.0 << 0.0 << 0.0 << 0.0 << 6.0 << 30.0 << true << 30.00 << 90.00 << 5.40 << 95.40;
    // With a zero tax rate, taxable is reported as 0, yet the base still counts: 300 − 20 + 15 =
    // 295.
    QTest::newRow("amount discount, no tax")
        << 300.0 << 0.0 << 15.0 << 0.0 << 0.0 << 20.0 << true << 20.00 << 0.0 << 0.0 << 295.00;
    // Here 100 − 150 leaves a taxable of −50, but no tax is charged, so outstanding is −50 + 40 =
    // −10. Compare the taxable-credit row below, where −50 does give a tax of −5.
    QTest::newRow("discount above the base under tax: no tax, O below the line items")
        << 100.0 << 0.0 << 40.0 << 0.0 << 8.0 << 150.0 << true << 150.00 << -50.00 << 0.0 << -10.00;
    // 4.90 × 7.25% = 0.35525 is cut to 0.35, not rounded to 0.36, so outstanding is 4.90 + 0.35 =
    // 5.25.
    QTest::newRow("tax of 0.35525 cut, where rounding gives 0.36")
        << 4.90 << 0.0 << 0.0 << 0.0 << 7.25 << 0.0 << false << 0.0 << 4.90 << 0.35 << 5.25;
    QTest::newRow("tax only: a taxable credit makes the tax negative, no sign check")
        << 0.0 << -50.0 << 0.0 << 0.0 << 10.0 << 0.0 << false << 0.0 << -50.00 << -5.00 << -55.00;
    // 100 − 100.555 = −0.555 is cut towards zero to −0.55; rounding away from zero would give
    // −0.56.
    QTest::newRow("overpaid: cut towards zero, -0.555 gives -0.55")
        << 100.0 << 0.0 << 0.0 << 100.555 << 0.0 << 0.0 << false << 0.0 << 0.0 << 0.0 << -0.55;
    // With no tax, 90% of the uncut 10.019 is 9.0171, which is cut to 9.01, and about 1.00
    // remains.
    QTest::newRow("% discount without tax comes off the uncut base")
        << 10.019 << 0.0 << 0.0 << 0.0 << 0.0 << 90.0 << false << 9.01 << 0.0 << 0.0 << 1.00;
    // With tax, the base is first cut to 10.01. Then 90% of it is 9.009, cut to 9.00; taxable is
    // 1.01, the tax is 0.101 cut to 0.10, and the total is 1.11.
    QTest::newRow("% discount under tax comes off the base cut to cents")
        << 10.019 << 0.0 << 0.0 << 0.0 << 10.0 << 90.0 << false << 9.00 << 1.01 << 0.10 << 1.11;
    // 250.10 + 19.95 − 70 = 200.05.
    QTest::newRow("nothing but a base and payments")
        << 250.10 << 0.0 << 19.95 << 70.0 << 0.0 << 0.0 << false << 0.0 << 0.0 << 0.0 << 200.05;
    // Three times 9999999.99 must come out as exactly 29999999.97, even at this size.
    QTest::newRow("largest amounts the screen allows")
        << 9999999.99 << 9999999.99 << 9999999.99 << 0.0 << 0.0 << 0.0 << false << 0.0 << 0.0 << 0.0 << 29999999.97;
}

void TestProjectMoney::outstandingBalance()
{
    QFETCH(double, base);
    QFETCH(double, taxableItems);
    QFETCH(double, otherItems);
    QFETCH(double, paid);
    QFETCH(double, salesTax);
    QFETCH(double, discount);
    QFETCH(bool, discountIsAmount);
    ProjectMoney money;
    money.baseRate = base;
    money.taxableItems = taxableItems;
    money.otherItems = otherItems;
    money.payments = paid;
    money.salesTax = salesTax;
    money.discount = discount;
    money.discountIsAmount = discountIsAmount;
    const ProjectBalance balance = DetermineOutstandingBalance(money);
    QFETCH(double, expectedDiscount);
    QFETCH(double, expectedTaxable);
    QFETCH(double, expectedTax);
    QFETCH(double, expectedOutstanding);
    QCOMPARE(exactly(balance.discount), exactly(expectedDiscount));
    QCOMPARE(exactly(balance.taxable), exactly(expectedTaxable));
    QCOMPARE(exactly(balance.tax), exactly(expectedTax));
    QCOMPARE(exactly(balance.outstanding), exactly(expectedOutstanding));
    // The member function and the free function must give the same outstanding balance for every
    // row.
    QCOMPARE(exactly(money.outstanding()), exactly(balance.outstanding));
}

void TestProjectMoney::amountSymbols()
{
    const QString savedDiscount = DiscountAmountSymbol;
    const QString savedDeposit = DepositRequestAmountSymbol;
    // The two symbols are set to different values so each check shows which global it reads. "$"
    // is an amount for a discount but not for a deposit request.
    DiscountAmountSymbol = QStringLiteral("$");
    DepositRequestAmountSymbol = QStringLiteral("€");
    QVERIFY(DiscountIsAmount(QStringLiteral("$")));
    QVERIFY(!DiscountIsAmount(QStringLiteral("%")));
    // A trailing space is enough to make the type not match.
    QVERIFY(!DiscountIsAmount(QStringLiteral("$ "))); // the type must equal the symbol exactly
    QVERIFY(!DiscountIsAmount(QString()));
    QVERIFY(DepositRequestIsAmount(QStringLiteral("€")));
    QVERIFY(!DepositRequestIsAmount(QStringLiteral("$")));
    QVERIFY(!DepositRequestIsAmount(QStringLiteral("%")));
    // The shared globals are restored so that other tests see the values they had before this one.
    DiscountAmountSymbol = savedDiscount;
    DepositRequestAmountSymbol = savedDeposit;
}

// An amount deposit more than a cent above the balance is refused when typed on Main, and cut to
// the balance otherwise. Within a cent it is kept. A percentage is never compared with the
// balance.
void TestProjectMoney::depositRules_data()
{
    using O = DepositDecision::Outcome;
    QTest::addColumn<double>("deposit");
    QTest::addColumn<bool>("isAmount");
    QTest::addColumn<double>("outstanding");
    QTest::addColumn<bool>("mainPage");
    QTest::addColumn<DepositDecision::Outcome>("outcome");
    QTest::addColumn<double>("kept");

    QTest::newRow("paid off, amount") << 50.0 << true << 0.0 << true << O::ZeroedPaidOff << 0.0;
    // A balance of 0.004 counts as paid off, and the deposit is zeroed even though it is a
    // percentage.
    QTest::newRow("paid off to the cent, %") << 25.0 << false << 0.004 << false << O::ZeroedPaidOff << 0.0;
    // A deposit that is already 0 on a paid-off project is Kept, not reported as ZeroedPaidOff.
    QTest::newRow("no deposit on a paid-off project: nothing said") << 0.0 << true << 0.0 << true << O::Kept << 0.0;
    QTest::newRow("amount above the balance typed on Main") << 100.0 << true << 80.0 << true << O::Refused << 100.0;
    QTest::newRow("amount above the balance after a totals post")
        << 100.0 << true << 80.0 << false << O::CutToBalance << 80.0;
    // 80.01 against 80 is a full cent over, which is enough to be refused.
    QTest::newRow("amount one cent above") << 80.01 << true << 80.0 << true << O::Refused << 80.01;
    QTest::newRow("amount equal to the balance") << 80.0 << true << 80.0 << true << O::Kept << 80.0;
    // 80.004 is less than a cent over 80, so it is kept unchanged, not cut to 80.
    QTest::newRow("amount above by less than a cent") << 80.004 << true << 80.0 << true << O::Kept << 80.004;
    QTest::newRow("% above the balance stays") << 100.0 << false << 80.0 << true << O::Kept << 100.0;
    // With a balance of −10 the deposit is cut to 0 and never set to the negative balance.
    QTest::newRow("overpaid project: cut to 0, never negative")
        << 50.0 << true << -10.0 << false << O::CutToBalance << 0.0;
    QTest::newRow("overpaid project on Main: refused") << 50.0 << true << -10.0 << true << O::Refused << 50.0;
}

void TestProjectMoney::depositRules()
{
    QFETCH(double, deposit);
    QFETCH(bool, isAmount);
    QFETCH(double, outstanding);
    QFETCH(bool, mainPage);
    const DepositDecision decision = ApplyDepositRules(deposit, isAmount, outstanding, mainPage);
    QTEST(decision.outcome, "outcome");
    QFETCH(double, kept);
    QCOMPARE(exactly(decision.deposit), exactly(kept));
}

void TestProjectMoney::defaultSalesTax_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("businessState");
    QTest::addColumn<QString>("customerState");
    QTest::addColumn<double>("rate");

    // ALL gives the configured rate whatever the two states are.
    QTest::newRow("ALL, any state") << "ALL"
                                    << "MN"
                                    << "WI" << 6.875;
    QTest::newRow("STATE, same state") << "STATE"
                                       << "MN"
                                       << "MN" << 6.875;
    QTest::newRow("STATE, other state") << "STATE"
                                        << "MN"
                                        << "WI" << 0.0;
    // States are compared case-sensitively, so MN and Mn are different states.
    QTest::newRow("STATE, state differing in case") << "STATE"
                                                    << "MN"
                                                    << "Mn" << 0.0;
    QTest::newRow("STATE, customer without state") << "STATE"
                                                   << "MN"
                                                   << "" << 0.0;
    QTest::newRow("NONE") << "NONE"
                          << "MN"
                          << "MN" << 0.0;
    // Any option other than ALL or STATE, including a different case of ALL, gives no tax.
    QTest::newRow("another option") << "COUNTY"
                                    << "MN"
                                    << "MN" << 0.0;
    QTest::newRow("option in small letters is another option") << "all"
                                                               << "MN"
                                                               << "MN" << 0.0;
}

void TestProjectMoney::defaultSalesTax()
{
    QFETCH(QString, option);
    QFETCH(QString, businessState);
    QFETCH(QString, customerState);
    // 6.875 is the configured rate; the result is either this value or 0.
    QTEST(DefaultSalesTax(option, 6.875, businessState, customerState), "rate");
}

// The base is the rate × the distance, rounded to cents: 12.5 × 28.5 = 356.25. If the measure is
// unchanged, or the rate is 0, changed is false and both outputs are 0. A measure deleted to 0 is
// a change, with a base of 0.
void TestProjectMoney::perUnitBaseRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("lastDistance");
    QTest::addColumn<double>("measured");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("base");

    QTest::newRow("first measure") << 12.5 << 0.0 << 28.5 << true << 28.5 << 356.25;
    QTest::newRow("the same value again") << 12.5 << 28.5 << 28.5 << false << 0.0 << 0.0;
    QTest::newRow("rate measure deleted") << 12.5 << 28.5 << 0.0 << true << 0.0 << 0.0;
    QTest::newRow("flat pose") << 0.0 << 0.0 << 28.5 << false << 0.0 << 0.0;
    // 2.675 has no exact binary form and lies just below the half cent, yet 1 × 2.675 is expected
    // as 2.68.
    QTest::newRow("half a cent rounds away from zero") << 2.675 << 0.0 << 1.0 << true << 1.0 << 2.68;
    // 10 × 1.3333 = 13.333, which rounds down to 13.33.
    QTest::newRow("one third of a cent rounds down") << 10.0 << 0.0 << 1.3333 << true << 1.3333 << 13.33;
}

void TestProjectMoney::perUnitBaseRate()
{
    QFETCH(double, rate);
    QFETCH(double, lastDistance);
    QFETCH(double, measured);
    const PerUnitRate result = PerUnitBaseRate(rate, lastDistance, measured);
    QTEST(result.changed, "changed");
    QFETCH(double, distance);
    QFETCH(double, base);
    // The returned distance is the new measure when it changed, and 0 when it did not.
    QCOMPARE(exactly(result.distance), exactly(distance));
    QCOMPARE(exactly(result.baseRate), exactly(base));
}

QTEST_MAIN(TestProjectMoney)
#include "tst_project_money.moc"
