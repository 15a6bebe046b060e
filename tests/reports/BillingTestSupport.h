#pragma once

// The small shop's projects priced for billing: a taxed project with a discount of the
// currency type, an untaxed one with a 10 % discount, one with a payment alone, and the
// deposit requests of three customers.

#include "PrintUnitTestSupport.h"

namespace billing_test {

using test_sql::Exec;

// customer, project, base rate, sales tax, discount, discount type, deposit, deposit type,
// balance (what the lists filter on)
inline void PriceProjects()
{
    for (const QVariantList &p : QList<QVariantList> {{1, 10, 450.0, 7.25, 5.0, "$", 100.0, "$", 471.61},
             {1, 11, 35.5, 0.0, 10.0, "%", 0.0, "%", 43.95}, {2, 12, 1200.0, 0.0, 0.0, "%", 50.0, "%", 949.75},
             {3, 16, 650.0, 7.25, 0.0, "%", 25.0, "%", 772.12}})
        QVERIFY(Exec(QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = ?, PROJECT_SALES_TAX = ?, "
                                    "PROJECT_DISCOUNT = ?, EXPAND_CHAR10 = ?, PROJECT_DEPOSIT_REQUEST = ?, "
                                    "EXPAND_CHAR16 = ?, PROJECT_BALANCE_OUTSTANDING = ? "
                                    "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
            {p.at(2), p.at(3), p.at(4), p.at(5), p.at(6), p.at(7), p.at(8), p.at(0), p.at(1)}));
    // Project 10 keeps its first payment only; 11 has an item without tax.
    QVERIFY(
        Exec(QStringLiteral("DELETE FROM PROJECT_PAYMENT WHERE PROJECT_KEY = 10 AND PROJECT_PAYMENT_AMOUNT > 1000")));
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO PROJECT_LINE_ITEM (CUSTOMER_KEY, PROJECT_KEY, LINE_ITEM_KEY, "
                       "PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX) VALUES (1, 11, 'Glass eyes', 12, '0')")));
}

inline void InsertBillingShop()
{
    print_test::InsertSmallShop();
    PriceProjects();
}

} // namespace billing_test
