/*
 * Maps each report code to that report's TReportRoutines. BuildReports fills the hash once, and
 * RegisteredReports keeps it in a function-local static so every caller gets the same hash. Each
 * routines value comes from the matching report's own function, declared in the headers included
 * above.
 */
#include "reports/ReportTable.h"

#include "reports/BillingReports.h"
#include "reports/CommissionReport.h"
#include "reports/CustomerListReport.h"
#include "reports/CutTag.h"
#include "reports/Envelopes.h"
#include "reports/ExpenseReport.h"
#include "reports/IncomeReport.h"
#include "reports/MailingLabel.h"
#include "reports/MigratoryBirdTag.h"
#include "reports/OutstandingBalanceReport.h"
#include "reports/PriceListReport.h"
#include "reports/ProjectDateReports.h"
#include "reports/ProjectMaterialReport.h"
#include "reports/ProjectOutstandingReport.h"
#include "reports/ProjectReceipt.h"
#include "reports/ProjectSummaryReports.h"
#include "reports/ProjectWorksheetReport.h"
#include "reports/ReportCodes.h"
#include "reports/SalesTaxReport.h"
#include "reports/SuppliesListReport.h"
#include "reports/TaxExpenseReport.h"
#include "reports/VendorListReport.h"
#include "utility/NotesPrint.h"

namespace {

// One line per document: its code and its routines.
QHash<int, TReportRoutines> BuildReports()
{
    // QHash::insert replaces the value on a repeated key, so a code inserted twice keeps its later
    // routines. A QHash does not keep insertion order, so the order of these lines has no effect.
    QHash<int, TReportRoutines> reports;
    // The notes report is the only entry that comes from the utility module rather than a report
    // file.
    reports.insert(ReportCode_ApplicationNotes, ApplicationNotesReport());
    reports.insert(ReportCode_CustomerReceipt, CustomerReceiptReport());
    reports.insert(ReportCode_ProjectReceipt, ProjectReceiptReport());
    reports.insert(ReportCode_MailingLabels, MailingLabelReport());
    reports.insert(ReportCode_Envelopes, EnvelopesReport());
    reports.insert(ReportCode_CutTags, CutTagReport());
    reports.insert(ReportCode_MigratoryBirdTag, MigratoryBirdTagReport());
    reports.insert(ReportCode_ProjectWorksheet, ProjectWorksheetReport());
    reports.insert(ReportCode_ProjectMaterial, ProjectMaterialReport());
    reports.insert(ReportCode_ProjectSummary, ProjectSummaryReport());
    reports.insert(ReportCode_ProjectOutstanding, ProjectOutstandingReport());
    reports.insert(ReportCode_ProjectMigratoryBird, ProjectMigratoryBirdReport());
    reports.insert(ReportCode_PriceList, PriceListReport());
    reports.insert(ReportCode_CustomerList, CustomerListReport());
    reports.insert(ReportCode_SuppliesList, SuppliesListReport());
    reports.insert(ReportCode_VendorList, VendorListReport());
    reports.insert(ReportCode_Income, IncomeReport());
    reports.insert(ReportCode_ProjectEstimate, ProjectEstimateReport());
    reports.insert(ReportCode_ProjectCompletion, ProjectCompletionReport());
    reports.insert(ReportCode_InvoiceBilling, InvoiceBillingReport());
    reports.insert(ReportCode_DepositRequest, DepositRequestReport());
    reports.insert(ReportCode_Expense, ExpenseReport());
    reports.insert(ReportCode_TaxExpense, TaxExpenseReport());
    reports.insert(ReportCode_SalesTax, SalesTaxReport());
    reports.insert(ReportCode_OutstandingBalance, OutstandingBalanceReport());
    reports.insert(ReportCode_Commission, CommissionReport());
    return reports;
}

} // namespace

const QHash<int, TReportRoutines> &RegisteredReports()
{
    // Built on the first call. Every later call returns the same hash, so routines added after
    // start-up are not possible through this function.
    static const QHash<int, TReportRoutines> reports = BuildReports();
    return reports;
}
