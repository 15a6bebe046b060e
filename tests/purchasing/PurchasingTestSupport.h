#pragma once

// Vendors, invoices and supplies seeded behind the screens' back, and a post that ends in
// the program's error box as it does from a click.

#include "TestSql.h"

#include "data/DataSet.h"
#include "screens/HandleExcepts.h"

#include <QDate>
#include <QtTest>

namespace purchasing_test {

inline void SeedVendor(int key, const QString &name)
{
    QVERIFY(
        test_sql::Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_NAME_KEY, VENDOR_KEY) VALUES (?, ?)"), {name, key}));
}

struct InvoiceSeed
{
    int vendor = 1;
    int key = 1;
    QString id = QStringLiteral("A-100");
    QDate date = QDate(2024, 3, 1);
    // The worked example's charges and credits.
    double tax = 1.00, shipping = 2.00, otherExpense = 0.50, discount = 1.00, otherCredit = 0.25;
};

inline void SeedInvoice(const InvoiceSeed &i)
{
    QVERIFY(test_sql::Exec(
        QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, INVOICE_TAX_AMT, "
                       "INVOICE_SHIPPING_AMT, INVOICE_OTHER_NEG_AMT, INVOICE_DISCOUNT_AMT, INVOICE_OTHER_POS_AMT, "
                       "INVOICE_TOTAL, INVOICE_POOL_APPLIED, INVOICE_ENTRY_DATE, INVOICE_MODIFY_DATE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {i.vendor, i.key, i.id, i.date, i.tax, i.shipping, i.otherExpense, i.discount, i.otherCredit, 0.0, 0, i.date,
            i.date}));
}

// Posts as a click does: a refusal ends in the program's error box.
inline void PostAsClicked(TDataSet &dataSet)
{
    try {
        dataSet.Post();
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

inline double StoredTotal(int vendor, int invoice)
{
    return test_sql::Scalar(
        QStringLiteral("SELECT INVOICE_TOTAL FROM INVOICE WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"), {vendor, invoice})
        .toDouble();
}

} // namespace purchasing_test
