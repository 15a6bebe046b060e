#pragma once

#include <QMarginsF>
#include <QString>

// The documents a report run can produce, chosen by CurrentReportCode.
enum ReportCode {
    ReportCode_ApplicationNotes = 400,
    ReportCode_CustomerReceipt = 8001,
    ReportCode_ProjectReceipt = 8002,
    ReportCode_ProjectWorksheet = 8101,
    ReportCode_ProjectMaterial = 8102,
    ReportCode_ProjectSummary = 8103,
    ReportCode_ProjectOutstanding = 8104,
    ReportCode_ProjectMigratoryBird = 8105,
    ReportCode_MailingLabels = 8106,
    ReportCode_Envelopes = 8107,
    ReportCode_PriceList = 8108,
    ReportCode_CustomerList = 8109,
    ReportCode_SuppliesList = 8110,
    ReportCode_VendorList = 8111,
    ReportCode_Income = 8112,
    ReportCode_Expense = 8113,
    ReportCode_TaxExpense = 8114,
    ReportCode_InvoiceBilling = 8115,
    ReportCode_SalesTax = 8116,
    ReportCode_DepositRequest = 8117,
    ReportCode_OutstandingBalance = 8118,
    ReportCode_Commission = 8119,
    ReportCode_CutTags = 8120,
    ReportCode_ProjectEstimate = 8121,
    ReportCode_ProjectCompletion = 8122,
    ReportCode_MigratoryBirdTag = 8200,
};

// What the common routines do for one code.
struct ReportCodeInfo
{
    int code = 0;
    QString jobTitle; // the print-job title the spooler shows
    QString pageTitle; // printed under the business block; empty for none
    bool businessHeader = false; // the common page header (400: only when asked for)
    bool businessRecord = false; // the business record is read for the run
    bool footer = false; // the common page footer
};

// Codes not in the table print as "PLD Report" with no header, footer or business record.
ReportCodeInfo ReportCodeInfoOf(int code);
QString ReportJobTitle(int code);

// Mailing labels keep 0.15 inch at the left only, the migratory-bird tag no margins at
// all; every other document keeps out of what the printer cannot reach.
QMarginsF ReportMarginsFor(int code, const QMarginsF &printerUnprintable);
