#pragma once

// The money side of the small shop for the statements: purchase invoices with lines in
// two tax categories, base rates, sales tax and discounts, balances and commission lines.

#include "PrintUnitTestSupport.h"

namespace print_test {

inline void InsertInvoices()
{
    // vendor, invoice, identification, date, total
    for (const QVariantList &i : QList<QVariantList> {{1, 1, "A-100", Day(2026, 5, 10), 120.5},
             {1, 2, "A-101", Day(2026, 6, 2), 45.25}, {2, 3, "E-7", Day(2026, 6, 5), 310.0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, "
                                    "INVOICE_TOTAL) VALUES (?, ?, ?, ?, ?)"),
            i));
    // vendor, invoice, part, description, quantity, price, tax category
    for (const QVariantList &p : QList<QVariantList> {{1, 1, "EYE-10", "Glass eyes", 4, 12.5, "Supplies"},
             {1, 1, "FORM-3", "Deer form", 1, 70.5, "Forms"}, {1, 2, "EYE-10", "Glass eyes", 2, 22.625, "Supplies"},
             {2, 3, "CLAY", "Epoxy clay", 10, 31.0, "Supplies"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, "
                                    "INVOICE_PART_DESCRIPTION, INVOICE_PART_QUANTITY, INVOICE_PART_PRICE, "
                                    "INVOICE_TAX_CATEGORY) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            p));
}

// 10 and 12 paid up and taxed (a percent discount and an amount discount), 11, 14, 15
// and 16 owing.
inline void InsertProjectMoney()
{
    // customer, project, base rate, sales tax, discount, discount type, balance
    for (const QVariantList &p :
        QList<QVariantList> {{1, 10, 450.0, 6.25, 10.0, "%", 0.0}, {2, 12, 1200.0, 5.0, 50.0, "$", 0.0},
            {3, 13, 650.5, 0.0, 0.0, "", 0.0}, {1, 11, 80.0, 0.0, 0.0, "", 80.0}, {3, 14, 200.1, 0.0, 0.0, "", 200.1},
            {2, 15, 35.55, 0.0, 0.0, "", 35.55}, {3, 16, 99.99, 0.0, 0.0, "", 99.99}})
        QVERIFY(Exec(QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = ?, PROJECT_SALES_TAX = ?, "
                                    "PROJECT_DISCOUNT = ?, EXPAND_CHAR10 = ?, PROJECT_BALANCE_OUTSTANDING = ? "
                                    "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
            {p[2], p[3], p[4], p[5], p[6], p[0], p[1]}));
}

inline void InsertCommissions()
{
    for (const QVariantList &a : QList<QVariantList> {{1, "Hunt Guides Inc"}, {2, "Ranch Referral"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"), a));
    // customer, project, agent, percent, fixed rate
    for (const QVariantList &c :
        QList<QVariantList> {{1, 10, 1, 10.0, 0.0}, {2, 12, 1, 0.0, 25.0}, {1, 10, 2, 5.0, 12.5}, {3, 13, 2, 2.5, 0.0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                                    "PROJECT_COMMISSION_PERCENT, PROJECT_COMMISSION_RATE) VALUES (?, ?, ?, ?, ?)"),
            c));
}

inline void InsertStatementShop()
{
    InsertSmallShop();
    InsertInvoices();
    InsertProjectMoney();
    InsertCommissions();
}

} // namespace print_test
