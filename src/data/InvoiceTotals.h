#pragma once

#include <QSqlDatabase>

class TDataSet;

// A purchase invoice's total: its stored lines (quantity × price, summed as they are)
// plus its charges less its credits, stored to the cent. Keys are always bound.

// The charges and credits of an invoice head. The column names run against their roles:
// INVOICE_OTHER_NEG_AMT is a charge, INVOICE_OTHER_POS_AMT a credit.
struct InvoiceAdjustments
{
    double tax = 0;
    double shipping = 0;
    double otherExpense = 0; // INVOICE_OTHER_NEG_AMT
    double discount = 0;
    double otherCredit = 0; // INVOICE_OTHER_POS_AMT

    double net() const { return tax + shipping + otherExpense - discount - otherCredit; }
};

// The sum of quantity × price over the stored lines of an invoice.
double InvoiceLineSum(QSqlDatabase db, int vendorKey, int invoiceKey);

// The total as stored: lines plus adjustments, rounded half away from zero to cents.
double InvoiceTotal(double lineSum, const InvoiceAdjustments &adjustments);

// The unrounded total of the invoice dataset's current row: its amounts as they stand
// (a null amount counts 0) and its stored lines, so a line counts once it is posted.
double dmInvoiceTotalCompute(QSqlDatabase db, const TDataSet &invoice);

// Writes the stored invoice's total again from its stored amounts and lines, with today
// as its modify date, in one unit of work (the caller's, when one is open). Returns the
// total; an invoice that does not exist raises.
double StoreInvoiceTotal(QSqlDatabase db, int vendorKey, int invoiceKey);

// A line's "Amount": quantity × price rounded to four decimals, then to two, each time
// halves to the even digit.
double InvoiceLineAmount(double quantity, double price);
