/*
 * Writes the invoice or deposit-request document once per selected customer, as a separate PDF in
 * a chosen folder. After the selection check and the folder choice, one run stamp names every
 * file. Each customer in turn is set as the only billing customer, the report is generated, the
 * billing table it made is discarded and the PDF is written. OneCustomerRuns lifts the customer
 * limit and discards any remaining table when the loop ends, whether it breaks or throws.
 */
#include "reports/BillingPdf.h"

#include "data/Dialogs.h"
#include "platform/report/ReportRenderer.h"
#include "reports/BillingReports.h"
#include "reports/BillingTable.h"
#include "reports/CommonRoutines.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

namespace {

// The runs made here are limited to one customer until it ends, also by an exception.
class OneCustomerRuns
{
public:
    OneCustomerRuns() = default;
    ~OneCustomerRuns()
    {
        // 0 lifts the limit so a later printed run takes every customer again.
        SetBillingCustomer(0);
        DeleteTablesThatWereNotPrinted(TakeBillingTableName());
    }
    OneCustomerRuns(const OneCustomerRuns &) = delete;
    OneCustomerRuns &operator=(const OneCustomerRuns &) = delete;
};

std::map<int, QString> SelectedCustomers(TForm_ReportSelection &screen)
{
    // Keyed by customer, so a customer selected on several project rows appears once, named by its
    // first row, and the files are written in key order.
    std::map<int, QString> customers;
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int) {
        customers.emplace(int(row.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger()),
            row.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString().trimmed() + QStringLiteral(" ")
                + row.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString().trimmed());
    });
    return customers;
}

// "Abbott Anna 1 INVBIL-20260615-100000.pdf"; characters a file name cannot hold become "_".
QString PdfFileName(const QString &name, int customerKey, const QString &run)
{
    // Backslash, slash, colon, the other reserved characters and control characters.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString file = QStringLiteral("%1 %2 %3.pdf").arg(name.trimmed()).arg(customerKey).arg(run);
    return file.replace(unsafe, QStringLiteral("_"));
}

} // namespace

void SaveBillingPdfPerCustomer(TForm_ReportSelection &screen)
{
    PLD_TRACE("PLDReportModuleBilling.SaveBillingPdfPerCustomer");
    if (!TestwwDBGridSelection(screen.wwDBGrid1))
        return;
    const QString folder = Dialogs().chooseFolder(QStringLiteral("Save as PDF per customer"), QDir::homePath());
    if (folder.isEmpty())
        return;
    CurrentReportCode = screen.Member().screen.code;
    // One stamp for the whole run, so every file of it carries the same suffix.
    const QString run = GenerateStampedName(
        CurrentReportCode == ReportCode_DepositRequest ? DepositRequestPrefix : InvoiceBillingPrefix, ProgramNow());
    int written = 0;
    {
        const OneCustomerRuns runs;
        for (const auto &[key, name] : SelectedCustomers(screen)) {
            SetBillingCustomer(key);
            const ReportDocument document = ReportModule_PLD->Generate();
            // Each generation's table is discarded at once, because written files are not a
            // printed run.
            DeleteTablesThatWereNotPrinted(TakeBillingTableName());
            // A cancel stops the loop; the files already written stay.
            if (document.cancelled)
                break;
            const QString path = QDir(folder).filePath(PdfFileName(name, key, run));
            QString error;
            if (!WriteReportPdf(document, path, 300, &error)) {
                ShowError(QStringLiteral("The report could not be written to \"%1\".\n\n%2").arg(path, error));
                break;
            }
            ++written;
        }
    }
    ReportOutputState = 3; // files: nothing printed
    // The count is also reported after a cancel or a write error.
    ShowInformation(QStringLiteral("%1 PDF file(s) written to \"%2\".").arg(written).arg(folder));
}
