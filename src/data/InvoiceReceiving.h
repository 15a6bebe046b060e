#pragma once

#include <QSqlDatabase>
#include <QString>

// Receiving an invoice into stock ("Add to Supplies On Hand"): each line of the invoice
// is added to the vendor's supplies, an item already held by its quantity, a new item as
// a new supply row with the line's description and unit, and the invoice is marked as
// received (INVOICE_POOL_APPLIED = 1). All in one unit of work; an invoice is received
// once.

extern const QString InvoiceAlreadyReceivedMessage;
extern const QString InvoiceWithoutLinesMessage;

struct SuppliesReceived
{
    int added = 0; // lines added to items already on hand
    int created = 0; // lines that became new supply rows
};

// Raises EPelidor with one of the messages above when the invoice was received already
// or has no lines; nothing is written then.
SuppliesReceived ReceiveInvoiceIntoSupplies(QSqlDatabase db, int vendorKey, int invoiceKey);
