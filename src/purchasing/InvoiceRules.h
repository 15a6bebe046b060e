#pragma once

#include <QString>

class TDataModule_PLD;
class TDataSet;

extern const QString NoVendorForInvoiceMessage;

// The rules of the purchase invoices and their lines (wwQuery_INVOICE,
// wwQuery_INVOICE_PART) on the acquire screen. A line and the invoice total it changes
// are written in one unit of work.
void AttachInvoiceRules(TDataModule_PLD &module);

// Shows the total the line rules stored on the current invoice; the lines stay where
// they are. afterDelete: no line to come back to.
void UpdateInvoiceTotal_InvoicePart(bool afterDelete);

// The vendor list is enabled only while the invoice is browsing.
void EvaluateMainGrids_Invoice(TDataSet &invoice);
