/*
 * Supplies the data-set event handlers for purchase invoices and their lines, and
 * AttachInvoiceRules hooks them up. The handlers reach the acquire screen through
 * Form_SuppliesAcquire, which may be null, so each use checks it first. Before an invoice posts,
 * the vendor is copied, identification and date are checked on the main page, keys and dates are
 * set, and a rounded total is stored. A line's post or delete stores the invoice total within the
 * line's own unit of work; afterwards the invoice row is only re-read.
 */
#include "purchasing/InvoiceRules.h"

#include "data/AutomaticIncrement.h"
#include "data/DataModule.h"
#include "data/InvoiceTotals.h"
#include "data/Money.h"
#include "data/ValueRoutines.h"
#include "purchasing/SuppliesAcquire.h"
#include "purchasing/SuppliesRules.h"
#include "screens/RequireText.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QDate>

const QString NoVendorForInvoiceMessage
    = QStringLiteral("Add entries to the Vendor screen before attempting to insert Invoice.");

namespace {

const QString CalcAmount = QStringLiteral("INVOICE_CALC_AMT");
constexpr int MoneyFieldKind = 7;

bool OnAcquireScreen()
{
    return CurrentScreenCode == ScreenCode_SuppliesAcquire;
}

int KeyOf(const TDataSet &dataSet, const char *column)
{
    return int(dataSet.FieldByName(QString::fromLatin1(column)).AsInteger());
}

void RequireDate(TDataSet &invoice)
{
    // Only the first 40 characters after trimming are checked, so a date of spaces counts as
    // blank.
    const QString date = invoice.FieldByName(QStringLiteral("INVOICE_DATE")).AsString().trimmed().left(40);
    if (!date.isEmpty())
        return;
    // The date field gets focus before the throw, so the user lands on the field that needs
    // filling.
    if (Form_SuppliesAcquire)
        Form_SuppliesAcquire->FocusDate();
    throw EPelidor(QStringLiteral("%1 cannot be blank").arg(QStringLiteral("Date")));
}

void SetKeysAndDates(TDataSet &invoice)
{
    const QDate today = ProgramToday();
    // Key, entry date and pool flag are set only on a new row, with the key taken from
    // AutoIncrement on the INVOICE counter. The modify date is set on every post.
    if (invoice.State() == dsInsert) {
        invoice.FieldByName(QStringLiteral("INVOICE_KEY"))
            .SetAsInteger(AutoIncrement(1, DataModule_PLD->ConnectionName(), QStringLiteral("INVOICE")));
        invoice.FieldByName(QStringLiteral("INVOICE_ENTRY_DATE")).SetAsDate(today);
        invoice.FieldByName(QStringLiteral("INVOICE_POOL_APPLIED")).SetAsInteger(0);
    }
    invoice.FieldByName(QStringLiteral("INVOICE_MODIFY_DATE")).SetAsDate(today);
}

void wwQuery_INVOICEBeforeInsert(TDataSet &)
{
    if (Form_SuppliesAcquire)
        Form_SuppliesAcquire->FocusIdentification();
}

// A new invoice is dated today; the user changes the date of an older one.
void wwQuery_INVOICEAfterInsert(TDataSet &invoice)
{
    // The new invoice is dated only while the acquire screen exists and is the current screen.
    if (Form_SuppliesAcquire && OnAcquireScreen())
        invoice.FieldByName(QStringLiteral("INVOICE_DATE")).SetAsDate(ProgramToday());
    EvaluateMainGrids_Invoice(invoice);
}

void wwQuery_INVOICEBeforePost(TDataSet &invoice)
{
    // The vendor is copied before anything else, with the message to use when there is none.
    CopyCurrentVendor(invoice, NoVendorForInvoiceMessage);
    // Identification and date are required only while the Main tab is showing.
    if (Form_SuppliesAcquire && Form_SuppliesAcquire->MainPageActive()) {
        RequireText(invoice.FieldByName(QStringLiteral("INVOICE_ID")), QStringLiteral("Identification"),
            [] { Form_SuppliesAcquire->FocusIdentification(); });
        RequireDate(invoice);
    }
    // Keys are set before the total is computed, so the computation sees the row's key, which a
    // new invoice first gets here.
    SetKeysAndDates(invoice);
    const double total
        = dmInvoiceTotalCompute(QSqlDatabase::database(DataModule_PLD->ConnectionName(), false), invoice);
    // The total is rounded by the "0.00" pattern to two decimals before it is stored.
    invoice.FieldByName(QStringLiteral("INVOICE_TOTAL")).SetAsFloat(RoundByFormat(QStringLiteral("0.00"), total));
}

void wwQuery_INVOICEAfterPost(TDataSet &invoice)
{
    EvaluateMainGrids_Invoice(invoice);
    if (Form_SuppliesAcquire)
        Form_SuppliesAcquire->ShowDetailTabForCurrentInvoice();
}

void wwQuery_INVOICEAfterScroll(TDataSet &invoice)
{
    if (!OnAcquireScreen() || !Form_SuppliesAcquire)
        return;
    AddLine(QStringLiteral("Invoice key = ") + invoice.FieldByName(QStringLiteral("INVOICE_KEY")).AsString());
    Form_SuppliesAcquire->InvoiceScrolled();
}

// ---- lines ----------------------------------------------------------------------------

void wwQuery_INVOICE_PARTBeforeOpen(TDataSet &parts)
{
    // The calculated amount field is added before the query opens, and only on the acquire screen.
    // Elsewhere CalcFields finds no such field and returns.
    if (OnAcquireScreen())
        DataModule_PLD->AddCalcField(parts, MoneyFieldKind, CalcAmount);
}

void wwQuery_INVOICE_PARTBeforePost(TDataSet &part)
{
    CopyCurrentVendor(part, NoVendorForSuppliesMessage);
    RequireText(part.FieldByName(QStringLiteral("PART_KEY")), QStringLiteral("Item"), [] {
        if (Form_SuppliesAcquire)
            Form_SuppliesAcquire->FocusPartColumn(0);
    });
    // A new line takes its INVOICE_KEY from the current invoice row, which links it to the invoice
    // being shown.
    if (part.State() == dsInsert)
        part.FieldByName(QStringLiteral("INVOICE_KEY"))
            .SetValue(DataModule_PLD->wwQuery_INVOICE->FieldByName(QStringLiteral("INVOICE_KEY")).Value());
}

// In the line's own unit of work: the stored total never disagrees with the stored lines.
void StoreTotalOfLine(TDataSet &part)
{
    StoreInvoiceTotal(QSqlDatabase::database(DataModule_PLD->ConnectionName(), false), KeyOf(part, "VENDOR_KEY"),
        KeyOf(part, "INVOICE_KEY"));
}

void wwQuery_INVOICE_PARTCalcFields(TDataSet &part)
{
    TField *amount = part.FindField(CalcAmount);
    if (!amount)
        return;
    const double value = InvoiceLineAmount(part.FieldByName(QStringLiteral("INVOICE_PART_QUANTITY")).AsFloat(),
        part.FieldByName(QStringLiteral("INVOICE_PART_PRICE")).AsFloat());
    // The amount is written only when it is empty or different, so recalculating an unchanged line
    // sets nothing.
    if (amount->IsNull() || amount->AsFloat() != value)
        amount->SetAsFloat(value);
}

void EvaluateMainGrids_InvoicePart(TDataSet &)
{
    PLD_TRACE("TDataModule_PLD.EvaluateMainGrids_InvoicePart");
}

} // namespace

void EvaluateMainGrids_Invoice(TDataSet &invoice)
{
    PLD_TRACE("TDataModule_PLD.EvaluateMainGrids_Invoice");
    // The vendor grid is enabled only in browse, so it is off while the invoice is inserted or
    // edited.
    if (Form_SuppliesAcquire && OnAcquireScreen())
        Form_SuppliesAcquire->EnableVendorGrid(invoice.State() == dsBrowse);
}

void UpdateInvoiceTotal_InvoicePart(bool afterDelete)
{
    PLD_TRACE("TDataModule_PLD.UpdateInvoiceTotal_InvoicePart");
    Q_UNUSED(afterDelete); // the lines are not read again, so no line is lost either way
    // Only the invoice row is re-read, so the total StoreTotalOfLine wrote shows without reopening
    // the lines.
    DataModule_PLD->wwQuery_INVOICE->RefreshCurrentRow();
}

void AttachInvoiceRules(TDataModule_PLD &module)
{
    // The invoice's state handlers all end in EvaluateMainGrids_Invoice, so the vendor grid's
    // enabling follows every state change.
    TTableRules &invoice = module.Rules(*module.wwQuery_INVOICE);
    invoice.BeforeInsert = wwQuery_INVOICEBeforeInsert;
    invoice.BeforePost = wwQuery_INVOICEBeforePost;
    invoice.AfterPost = wwQuery_INVOICEAfterPost;
    invoice.AfterDelete = EvaluateMainGrids_Invoice;
    invoice.AfterInsert = wwQuery_INVOICEAfterInsert;
    invoice.AfterEdit = EvaluateMainGrids_Invoice;
    invoice.AfterCancel = EvaluateMainGrids_Invoice;
    invoice.AfterScroll = wwQuery_INVOICEAfterScroll;
    invoice.OnStateChange = [](TDataSource &source) { EvaluateMainGrids_Invoice(*source.DataSet()); };

    TTableRules &parts = module.Rules(*module.wwQuery_INVOICE_PART);
    parts.BeforeOpen = wwQuery_INVOICE_PARTBeforeOpen;
    parts.BeforePost = wwQuery_INVOICE_PARTBeforePost;
    // Writing or deleting a line stores the invoice total within the same unit of work. AfterPost
    // and AfterDelete then only refresh the invoice row.
    parts.OnWriteDetails = StoreTotalOfLine;
    parts.OnDeleteDetails = StoreTotalOfLine;
    parts.AfterPost = [](TDataSet &part) {
        UpdateInvoiceTotal_InvoicePart(false);
        EvaluateMainGrids_InvoicePart(part);
    };
    parts.AfterDelete = [](TDataSet &part) {
        UpdateInvoiceTotal_InvoicePart(true);
        EvaluateMainGrids_InvoicePart(part);
    };
    parts.AfterInsert = EvaluateMainGrids_InvoicePart;
    parts.AfterEdit = EvaluateMainGrids_InvoicePart;
    parts.AfterCancel = EvaluateMainGrids_InvoicePart;
    parts.OnCalcFields = wwQuery_INVOICE_PARTCalcFields;
    parts.OnStateChange = [](TDataSource &source) {
        // The state is followed only on the acquire screen and for an open data set; a source with
        // no data set is skipped.
        if (Form_SuppliesAcquire && OnAcquireScreen() && source.DataSet() && source.DataSet()->Active())
            Form_SuppliesAcquire->FollowPartState(source.State());
    };
}
