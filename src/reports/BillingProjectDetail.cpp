// The project lines of an invoice and of a deposit request.
#include "reports/BillingRun.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/ProjectMoney.h"
#include "platform/report/ReportEngine.h"
#include "reports/CommonRoutines.h"
#include "reports/PrintConventions.h"
#include "reports/ProjectCharges.h"
#include "reports/StoredGraphicPrint.h"
#include "reports/StoredTextPrint.h"
#include "trace/ProgramValues.h"

namespace {

const QString Indent = QStringLiteral("           ");

TSqlDataSet &Project()
{
    // The current project row; PrintProject opens it before any of these helpers run.
    return *DataModule_PLD->wwQuery_PROJECT;
}

QString ProjectText(const char *column)
{
    return RecordText(Project(), QString::fromLatin1(column));
}

double ProjectNumber(const char *column)
{
    return Project().FieldByName(QString::fromLatin1(column)).AsFloat();
}

QString ProjectTitle()
{
    // Species, two spaces, pose, one space, action.
    return ProjectText("SPECIES_KEY") + QStringLiteral("  ") + ProjectText("POSE_KEY") + QStringLiteral(" ")
        + ProjectText("ACTION_KEY");
}

QString MeasureDescription()
{
    const double calculationRate = ProjectNumber("PROJECT_CALCULATION_RATE");
    // A zero rate gives no measure text.
    if (calculationRate == 0)
        return QString();
    return GenerateDescriptionStr(calculationRate, ProjectNumber("PROJECT_CALCULATION_DISTANCE"));
}

void Detail(ReportEngine &report, const QString &description, double amount, int keepLines = 0)
{
    // Zero asks for no lines to be kept together.
    if (keepLines > 0)
        KeepLines(report, keepLines);
    PrintBillingRow(report, BillingDetailSlot, {QString(), description, AmountCell(amount)});
}

// The charge lines, the untaxed discount and the payments; gives what the project owes.
double PrintChargesAndPayments(ReportEngine &report, int keepLines)
{
    const TProjectCharges charges
        = WorkOutProjectCharges(Project(), ReadProjectLineItems(*DataModule_PLD->wwQuery_PROJECT_LINE_ITEM));
    for (const TChargeLine &line : charges.lines)
        Detail(report, line.description, line.amount, line.lineItem ? keepLines : 0);
    if (charges.untaxedDiscount > 0)
        Detail(report, charges.discountText, -charges.untaxedDiscount);
    TMoneySum paid;
    TSqlDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    // Each payment in the opened period prints as a negative amount, and the loop leaves the
    // dataset at Eof.
    for (payments.First(); !payments.Eof(); payments.Next()) {
        const double amount = payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat();
        Detail(report,
            QStringLiteral(" ") + payments.FieldByName(QStringLiteral("EXPAND_CHAR10")).AsString() + QStringLiteral(" ")
                + payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_ITEM")).AsString() + QStringLiteral(" ")
                + DateTimeText(payments.FieldByName(QStringLiteral("DATETIME_KEY")).AsDateTime()),
            -amount, keepLines);
        paid.add(amount);
    }
    // Charges minus payments minus the untaxed discount. For example, charges 500, payments 100
    // and 50, and a discount of 20 give 330.
    return TMoneySum {charges.charges()}.subtract(paid.value()).subtract(charges.untaxedDiscount).value();
}

void PrintClosing(ReportEngine &report, const QString &key)
{
    RetrieveRTFText(report, key, 10);
    RetrieveGraphic(report, key);
}

// "12.50" right-aligned in five characters, after the currency character for an amount,
// before "%" for a percentage.
QString DepositText(double deposit, bool isAmount)
{
    // A number longer than five characters is not cut, only left unpadded.
    const QString number = FormatMoney(deposit).rightJustified(5);
    return isAmount ? CurrencyCharacter + number : number + QStringLiteral("%");
}

} // namespace

void PrintBillingRow(ReportEngine &report, int slot, const QStringList &cells)
{
    report.RestoreTabs(slot);
    // Cells beyond the slot's tabs are dropped and missing cells print empty, so {} prints a blank
    // row across every tab.
    for (size_t i = 0; i < report.Tabs().size(); ++i)
        report.PrintTab(cells.value(qsizetype(i)));
    report.NewLine();
}

QString AmountCell(double amount)
{
    return FormatMoney(amount) + QStringLiteral(" ");
}

double PrintInvoiceProject(ReportEngine &report, TBillingRun &run)
{
    const QString description = MeasureDescription();
    PrintBillingRow(report, BillingDetailSlot,
        {ProjectText("PROJECT_KEY"), ProjectTitle() + QStringLiteral(" ") + description,
            AmountCell(ProjectNumber("PROJECT_BASE_RATE"))});
    // The project's due amount goes into the customer's running balance.
    const double due = PrintChargesAndPayments(report, 3);
    run.balance.add(due);
    PrintBillingRow(report, BillingSubtotalSlot,
        {QString(), Indent + QStringLiteral("Project amount due subtotal"), AmountCell(due)});
    report.NewLine();
    // The balance and the INVOICE closing text and graphic print only after the customer's last
    // project.
    if (run.LastOfCustomer()) {
        report.NewLine();
        PrintBillingRow(report, BillingTotalSlot, {QStringLiteral("Balance Due"), AmountCell(run.balance.value())});
        PrintClosing(report, QStringLiteral("INVOICE"));
    }
    KeepLines(report, 4);
    return due;
}

double DepositRequestDetail(ReportEngine &report, TBillingRun &run)
{
    PrintBillingRow(report, BillingDetailSlot,
        {ProjectText("PROJECT_KEY"), ProjectTitle(), AmountCell(ProjectNumber("PROJECT_BASE_RATE"))});
    const double projectAmount = PrintChargesAndPayments(report, 2);
    run.balance.add(projectAmount);
    const double stored = ProjectNumber("PROJECT_DEPOSIT_REQUEST");
    // The stored value is cut to cents, so 25.129 becomes 25.12. As a percentage of a project
    // amount of 330 this gives 82.896, rounded to 82.90.
    const double deposit = TruncateToCents(stored);
    const bool isAmount = DepositRequestIsAmount(ProjectText("EXPAND_CHAR16"));
    const double depositAmount
        = isAmount ? deposit : RoundByFormat(QStringLiteral("0.00"), deposit / 100 * projectAmount);
    run.depositTotal.add(depositAmount);
    PrintBillingRow(report, BillingSubtotalSlot,
        {QString(), Indent + QStringLiteral("Project amount subtotal"), AmountCell(projectAmount)});
    PrintBillingRow(report, BillingTotalSlot,
        {QString(), Indent + QStringLiteral("Project deposit request subtotal @ ") + DepositText(deposit, isAmount),
            AmountCell(depositAmount)});
    PrintBillingRow(report, BillingDetailSlot, {});
    if (run.LastOfCustomer()) {
        PrintBillingRow(report, BillingDetailSlot, {});
        PrintBillingRow(
            report, BillingSubtotalSlot, {QString(), QStringLiteral("Balance"), AmountCell(run.balance.value())});
        PrintBillingRow(report, BillingTotalSlot,
            {QString(), QStringLiteral("Deposit Request"), AmountCell(run.depositTotal.value())});
        PrintClosing(report, QStringLiteral("DEPREQUEST"));
    }
    KeepLines(report, 4);
    // Returns the stored, uncut value, which the caller writes to the billing table.
    return stored;
}
