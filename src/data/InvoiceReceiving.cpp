/*
 * Receives an invoice into stock inside one unit of work. The invoice's lines are read first, then
 * the invoice is marked received by an update whose WHERE clause matches only an unreceived row,
 * and then each line updates the vendor's existing supply row or inserts a new one. A second
 * receipt or an empty invoice is refused by throwing from inside the unit of work. The returned
 * counts tell how many lines grew existing rows and how many created rows.
 */
#include "data/InvoiceReceiving.h"

#include "data/BoundQuery.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>

const QString InvoiceAlreadyReceivedMessage
    = QStringLiteral("This invoice has already been added to Supplies On Hand; it is added only once.");
const QString InvoiceWithoutLinesMessage = QStringLiteral("This invoice has no lines to add to Supplies On Hand.");

namespace {

struct InvoiceLine
{
    QString part;
    QVariant description;
    QVariant unit;
    double quantity = 0;
};

// Lines come back in part-key order; description and unit stay QVariants, so a NULL reaches the
// insert as NULL.
QList<InvoiceLine> ReadLines(QSqlDatabase &db, int vendorKey, int invoiceKey)
{
    QSqlQuery rows = RunBound(db,
        QStringLiteral("SELECT PART_KEY, INVOICE_PART_DESCRIPTION, INVOICE_PART_UNITS, INVOICE_PART_QUANTITY "
                       "FROM INVOICE_PART WHERE VENDOR_KEY = ? AND INVOICE_KEY = ? ORDER BY PART_KEY"),
        {vendorKey, invoiceKey});
    QList<InvoiceLine> lines;
    while (rows.next())
        lines.append({rows.value(0).toString(), rows.value(1), rows.value(2), rows.value(3).toDouble()});
    return lines;
}

// Marks the invoice received; false when it was already (also by another workstation
// in between).
bool MarkReceived(QSqlDatabase &db, int vendorKey, int invoiceKey)
{
    // The guard makes the update match no row once the flag is 1, so the affected-row count tells
    // a repeat receipt apart; a NULL flag counts as not received.
    QSqlQuery update = RunBound(db,
        QStringLiteral("UPDATE INVOICE SET INVOICE_POOL_APPLIED = 1, INVOICE_MODIFY_DATE = ? "
                       "WHERE VENDOR_KEY = ? AND INVOICE_KEY = ? "
                       "AND (INVOICE_POOL_APPLIED IS NULL OR INVOICE_POOL_APPLIED <> 1)"),
        {ProgramToday(), vendorKey, invoiceKey});
    // A missing invoice row also matches nothing and is reported the same way as one received
    // already.
    return update.numRowsAffected() == 1;
}

// True when the item was on hand and its quantity grew; false when a new row was made.
bool AddToSupplies(QSqlDatabase &db, int vendorKey, const InvoiceLine &line)
{
    // COALESCE makes a NULL stock quantity count as 0; otherwise NULL plus the line quantity would
    // stay NULL.
    QSqlQuery update = RunBound(db,
        QStringLiteral("UPDATE SUPPLIES SET SUPPLY_QUANTITY = COALESCE(SUPPLY_QUANTITY, 0) + ? "
                       "WHERE VENDOR_KEY = ? AND PART_KEY = ?"),
        {line.quantity, vendorKey, line.part});
    // Any matched row counts as on hand; only when none matches is a new row inserted.
    if (update.numRowsAffected() > 0)
        return true;
    RunBound(db,
        QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_UNIT, "
                       "SUPPLY_QUANTITY) VALUES (?, ?, ?, ?, ?)"),
        {vendorKey, line.part, line.description, line.unit, line.quantity});
    return false;
}

} // namespace

SuppliesReceived ReceiveInvoiceIntoSupplies(QSqlDatabase db, int vendorKey, int invoiceKey)
{
    PLD_TRACE("TDataModule_PLD.ReceiveInvoiceIntoSupplies");
    SuppliesReceived received;
    RunUnitOfWork(db, [&] {
        const QList<InvoiceLine> lines = ReadLines(db, vendorKey, invoiceKey);
        // The invoice is marked before any supply changes, so a repeat receipt is refused before a
        // quantity moves.
        if (!MarkReceived(db, vendorKey, invoiceKey))
            throw EPelidor(InvoiceAlreadyReceivedMessage);
        if (lines.isEmpty())
            throw EPelidor(InvoiceWithoutLinesMessage);
        for (const InvoiceLine &line : lines)
            ++(AddToSupplies(db, vendorKey, line) ? received.added : received.created);
    });
    return received;
}
