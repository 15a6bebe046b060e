/*
 * Computes a purchase invoice's total from its lines (quantity × price) and its head's charges and
 * credits. StoreInvoiceTotal reads the stored amounts and lines, rounds by the "0.00" format, and
 * writes the total back with today's date inside one unit of work. dmInvoiceTotalCompute takes the
 * amounts from the dataset's current row instead and returns the sum unrounded. InvoiceLineAmount
 * rounds a single line, and the line sums here do not use it.
 */
#include "data/InvoiceTotals.h"

#include "data/BoundQuery.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QDate>
#include <QSqlQuery>

namespace {

const QString TotalFormat = QStringLiteral("0.00");

// A column missing from the dataset and a NULL amount both count as 0.
double AmountOf(const TDataSet &invoice, const char *column)
{
    const TField *field = invoice.FindField(QString::fromLatin1(column));
    return field && !field->IsNull() ? field->AsFloat() : 0;
}

InvoiceAdjustments StoredAdjustments(QSqlDatabase &db, int vendorKey, int invoiceKey)
{
    QSqlQuery row = RunBound(db,
        QStringLiteral("SELECT INVOICE_TAX_AMT, INVOICE_SHIPPING_AMT, INVOICE_OTHER_NEG_AMT, INVOICE_DISCOUNT_AMT, "
                       "INVOICE_OTHER_POS_AMT FROM INVOICE WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"),
        {vendorKey, invoiceKey});
    if (!row.next())
        throw EPelidor(QStringLiteral("Invoice %1 of vendor %2 does not exist.").arg(invoiceKey).arg(vendorKey));
    // The values follow the SELECT order into the struct's member order, so OTHER_NEG lands in
    // otherExpense and OTHER_POS in otherCredit.
    return {row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(), row.value(3).toDouble(),
        row.value(4).toDouble()};
}

} // namespace

double InvoiceLineSum(QSqlDatabase db, int vendorKey, int invoiceKey)
{
    QSqlQuery lines = RunBound(db,
        QStringLiteral("SELECT VENDOR_KEY, INVOICE_KEY, INVOICE_PART_QUANTITY, INVOICE_PART_PRICE FROM INVOICE_PART "
                       "WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"),
        {vendorKey, invoiceKey});
    double sum = 0;
    // Each product is added unrounded; a NULL quantity or price makes that line count 0.
    while (lines.next())
        sum += lines.value(2).toDouble() * lines.value(3).toDouble();
    return sum;
}

double InvoiceTotal(double lineSum, const InvoiceAdjustments &adjustments)
{
    // Example: a line sum of 100, tax 8.25 and discount 5 give a net of 3.25 and a total of
    // 103.25.
    return RoundByFormat(TotalFormat, lineSum + adjustments.net());
}

double dmInvoiceTotalCompute(QSqlDatabase db, const TDataSet &invoice)
{
    PLD_TRACE("TDataModule_PLD.dmInvoiceTotalCompute");
    const InvoiceAdjustments adjustments {AmountOf(invoice, "INVOICE_TAX_AMT"),
        AmountOf(invoice, "INVOICE_SHIPPING_AMT"), AmountOf(invoice, "INVOICE_OTHER_NEG_AMT"),
        AmountOf(invoice, "INVOICE_DISCOUNT_AMT"), AmountOf(invoice, "INVOICE_OTHER_POS_AMT")};
    const int vendorKey = int(invoice.FieldByName(QStringLiteral("VENDOR_KEY")).AsInteger());
    const int invoiceKey = int(invoice.FieldByName(QStringLiteral("INVOICE_KEY")).AsInteger());
    // Unlike InvoiceTotal, nothing is rounded here.
    return InvoiceLineSum(db, vendorKey, invoiceKey) + adjustments.net();
}

double StoreInvoiceTotal(QSqlDatabase db, int vendorKey, int invoiceKey)
{
    PLD_TRACE("TDataModule_PLD.StoreInvoiceTotal");
    double total = 0;
    RunUnitOfWork(db, [&] {
        // The sum and the amounts are read in the same unit of work as the update that writes
        // them.
        total = InvoiceTotal(InvoiceLineSum(db, vendorKey, invoiceKey), StoredAdjustments(db, vendorKey, invoiceKey));
        RunBound(db,
            QStringLiteral("UPDATE INVOICE SET INVOICE_TOTAL = ?, INVOICE_MODIFY_DATE = ? "
                           "WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"),
            {total, ProgramToday(), vendorKey, invoiceKey});
    });
    return total;
}

double InvoiceLineAmount(double quantity, double price)
{
    // Example: 1 × 0.125 stays 0.1250 at four decimals, then becomes 0.12, because the digit
    // before the half is even; 3 × 0.125 = 0.375 becomes 0.38.
    return RoundHalfToEven(RoundHalfToEven(quantity * price, 4), 2);
}
