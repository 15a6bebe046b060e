// PLDReportModuleInvoiceBilling and PLDReportModuleDepositRequest.
#include "reports/BillingReports.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "platform/report/ReportEngine.h"
#include "reports/BillingRun.h"
#include "reports/BillingTable.h"
#include "reports/CommonRoutines.h"
#include "reports/PrintConventions.h"
#include "reports/ReceiptBlock.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <algorithm>

namespace {

const QString Arial = QStringLiteral("Arial");
constexpr double ProjectWidth = 1, AmountWidth = 1;
constexpr double CellMargin = 0.05;
constexpr double TotalShade = 14, SubtotalShade = 10;

const TBillingDocument &Invoice()
{
    // deposit picks DepositRequestDetail and the three-cell total row; amountField names the
    // billing table's amount column.
    static const TBillingDocument d {.unit = QStringLiteral("PLDReportModuleInvoiceBilling"),
        .routine = QStringLiteral("RPTInvoiceBilling"),
        .caption = QStringLiteral("Invoice Billing"),
        .screen = &Form_ReportInvoiceBilling,
        .prefix = InvoiceBillingPrefix,
        .amountField = QStringLiteral("PROJECT_BALANCE_OUTSTANDING"),
        .tableWidth = 7,
        .descriptionWidth = 5,
        .firstDateCaption = QStringLiteral("Invoice Date "),
        .storedKey = QStringLiteral("INVOICE"),
        .deposit = false};
    return d;
}

const TBillingDocument &DepositRequest()
{
    static const TBillingDocument d {.unit = QStringLiteral("PLDReportModuleDepositRequest"),
        .routine = QStringLiteral("RPTDepositRequest"),
        .caption = QStringLiteral("Deposit Request"),
        .screen = &Form_ReportDepositRequest,
        .prefix = DepositRequestPrefix,
        .amountField = QStringLiteral("PROJECT_DEPOSIT_REQUEST"),
        .tableWidth = 6.5,
        .descriptionWidth = 4.5,
        .firstDateCaption = QStringLiteral("Request Date "),
        .storedKey = QStringLiteral("DEPREQUEST"),
        .deposit = true};
    return d;
}

TBillingRun &Run()
{
    // Run, LastTableName and OnlyCustomer are state shared by the routines of one generation and
    // by the callers outside this file.
    static TBillingRun run;
    return run;
}

QString &LastTableName()
{
    static QString name;
    return name;
}

int &OnlyCustomer()
{
    // 0 means every selected customer.
    static int key = 0;
    return key;
}

TraceScope Trace(const TBillingDocument &d, const char *routine)
{
    // For example, "PLDReportModuleInvoiceBilling.RPTInvoiceBillingBeforePrint".
    return TraceScope(d.unit + QStringLiteral(".") + d.routine + QString::fromLatin1(routine));
}

TForm_ReportSelection &Screen(const TBillingDocument &d)
{
    return ReportScreen(*d.screen, d.caption);
}

// The three columns from the table's left edge, with the amount cell's shade.
void ThreeColumns(ReportEngine &report, const TBillingDocument &d, ReportAlign a, ReportAlign b, ReportAlign c,
    double amountShade = 0)
{
    report.ClearTabs();
    // Needs Run().left, which BeforePrint sets before PrepareTabs; the other two tabs follow the
    // previous one.
    report.SetTab(Run().left, a, ProjectWidth, CellMargin, BoxAll);
    report.SetTab(ReportTabSet::AfterPrevious, b, d.descriptionWidth, CellMargin, BoxAll);
    report.SetTab(ReportTabSet::AfterPrevious, c, AmountWidth, CellMargin, BoxAll, amountShade);
}

void PrepareTabs(ReportEngine &report, const TBillingDocument &d)
{
    using A = ReportAlign;
    ThreeColumns(report, d, A::Left, A::Left, A::Right);
    report.SaveTabs(BillingDetailSlot);
    ThreeColumns(report, d, A::Center, A::Center, A::Center);
    report.SaveTabs(BillingHeadingSlot);
    ThreeColumns(report, d, A::Left, A::Left, A::Right, SubtotalShade);
    report.SaveTabs(BillingSubtotalSlot);
    if (d.deposit) {
        ThreeColumns(report, d, A::Left, A::Left, A::Right, TotalShade);
    } else {
        // The invoice total row has two cells starting after the project column, which matches the
        // {"Balance Due", amount} row PrintInvoiceProject prints there.
        report.ClearTabs();
        report.SetTab(Run().left + ProjectWidth, A::Left, d.descriptionWidth, CellMargin, BoxAll, SubtotalShade);
        report.SetTab(ReportTabSet::AfterPrevious, A::Right, AmountWidth, CellMargin, BoxAll, TotalShade);
    }
    report.SaveTabs(BillingTotalSlot);
}

// The (customer, project) pairs of the selected rows, by customer, then project.
std::vector<std::pair<int, int>> SelectedPairs(const TBillingDocument &d)
{
    std::vector<std::pair<int, int>> pairs;
    ForEachSelectedRow(Screen(d), [&](TSqlDataSet &row, int) {
        const int customer = int(row.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger());
        // Rows of other customers are skipped while SetBillingCustomer limits the run.
        if (OnlyCustomer() == 0 || OnlyCustomer() == customer)
            pairs.emplace_back(customer, int(row.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger()));
    });
    std::sort(pairs.begin(), pairs.end());
    // Sorting first lets unique drop repeated rows; for example, (5,12),(3,7),(5,12) becomes
    // (3,7),(5,12).
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

void BeforePrint(const TBillingDocument &d, ReportEngine &report)
{
    const TraceScope trace = Trace(d, "BeforePrint");
    TBillingRun &run = Run();
    // Everything from a previous run is reset before this one starts.
    run.records.Close();
    run.start = ProgramNow();
    run.pairs = SelectedPairs(d);
    run.index = 0;
    run.lastCustomer.reset();
    run.balance = TMoneySum();
    run.depositTotal = TMoneySum();
    // Centres the table in the section. For example, a section from 0.5 to 8 with a table 7 wide
    // gives left 0.75.
    run.left = report.SectionLeft() + (report.SectionRight() - report.SectionLeft() - d.tableWidth) / 2;
    PrepareTabs(report, d);
    run.tableName = GenerateStampedName(d.prefix, run.start);
    LastTableName() = run.tableName; // whatever happens next, the Print button decides its fate
    // Creates the billing table that PrintProject writes one row into per project.
    GenerateASCIIDB(*DataModule_PLD->wwTable_ASCII_Utility, run.tableName, d.amountField);
}

void PrintAddressBlock(const TBillingDocument &d, ReportEngine &report, int customerKey)
{
    const TForm_ReportSelection &screen = Screen(d);
    const double left = report.SectionLeft() + 1;
    const double right = report.SectionRight() - 1;
    const QStringList rightColumn {QStringLiteral("Customer ") + QString::number(customerKey),
        d.firstDateCaption + DateText(screen.FromDate()), QStringLiteral("Due Date ") + DateText(screen.ToDate())};
    PrintCustomerAddressBlock(report, left, right, rightColumn);
}

void PrintHeadings(ReportEngine &report)
{
    report.SetTopOfSection();
    report.RestoreTabs(BillingHeadingSlot);
    report.SetPen(ReportPen());
    const QColor colour = report.FontColor();
    report.SetFontColor(ReportNavy);
    report.SetBold(true);
    for (const QString &heading :
        {QStringLiteral("Project"), QStringLiteral("Item Description"), QStringLiteral("Amount")})
        report.PrintTab(heading);
    report.SetBold(false);
    report.SetFontColor(colour);
    report.NewLine();
}

void PrintHeader(const TBillingDocument &d, ReportEngine &report)
{
    const TraceScope trace = Trace(d, "PrintHeader");
    TBillingRun &run = Run();
    report.SetFont(Arial, 10);
    // The address block and fresh totals come only when the next pair starts a new customer;
    // continuation pages get the headings alone. After reset(), lastCustomer holds no value and so
    // differs from any key.
    if (run.index < run.pairs.size() && run.pairs.at(run.index).first != run.lastCustomer) {
        const int customer = run.pairs.at(run.index).first;
        run.records.OpenCustomer(customer);
        run.records.OpenCustomerUserFields();
        run.balance = TMoneySum();
        run.depositTotal = TMoneySum();
        BuildCustomerAddress();
        PrintAddressBlock(d, report, customer);
        run.lastCustomer = customer;
    }
    PrintHeadings(report);
}

TBillingRecord RecordOfProject(const TBillingRun &run, double amount)
{
    const auto [customer, project] = run.pairs.at(run.index);
    return {customer, CustomerRecordText("CUSTOMER_FIRST_NAME_KEY"), CustomerRecordText("CUSTOMER_LAST_NAME_KEY"),
        project, amount, DateTimeText(run.start)};
}

void PrintProject(const TBillingDocument &d, ReportEngine &report, TBillingRun &run)
{
    const auto [customer, project] = run.pairs.at(run.index);
    run.records.OpenProject(customer, project);
    // No line and no billing-table row are produced for it; Print still moves on to the next pair.
    if (DataModule_PLD->wwQuery_PROJECT->IsEmpty())
        return; // deleted since the screen listed it: nothing to bill
    run.records.OpenProjectLineItems();
    run.records.OpenPaymentsBetween(customer, project, EarliestSelectionDate, LatestSelectionDate);
    const double amount = d.deposit ? DepositRequestDetail(report, run) : PrintInvoiceProject(report, run);
    WriteASCIITable(*DataModule_PLD->wwTable_ASCII_Utility, RecordOfProject(run, amount));
}

void Print(const TBillingDocument &d, ReportEngine &report)
{
    const TraceScope trace = Trace(d, "Print");
    TBillingRun &run = Run();
    while (run.index < run.pairs.size()) {
        const int customer = run.pairs.at(run.index).first;
        PrintProject(d, report, run);
        ++run.index;
        // The index moves first, so the new page is started only when another customer follows.
        if (run.index < run.pairs.size() && run.pairs.at(run.index).first != customer)
            report.NewPage(); // its header prints the next customer's block
    }
}

void AfterPrint(const TBillingDocument &d, ReportEngine &)
{
    const TraceScope trace = Trace(d, "AfterPrint");
    TBillingRun &run = Run();
    run.pairs.clear();
    run.records.Close();
    // The table is closed but its name stays in LastTableName for TakeBillingTableName.
    DataModule_PLD->wwTableClose(*DataModule_PLD->wwTable_ASCII_Utility);
}

TReportRoutines Routines(const TBillingDocument &d)
{
    // The lambdas capture d by reference; it is one of the statics above, so it outlives them.
    return {.beforePrint = [&d](ReportEngine &report) { BeforePrint(d, report); },
        .printHeader = [&d](ReportEngine &report) { PrintHeader(d, report); },
        .print = [&d](ReportEngine &report) { Print(d, report); },
        .afterPrint = [&d](ReportEngine &report) { AfterPrint(d, report); }};
}

} // namespace

TReportRoutines InvoiceBillingReport()
{
    return Routines(Invoice());
}

TReportRoutines DepositRequestReport()
{
    return Routines(DepositRequest());
}

QString TakeBillingTableName()
{
    // Hands over the name and empties it, so a second call gets an empty string.
    return std::exchange(LastTableName(), QString());
}

void SetBillingCustomer(int customerKey)
{
    // Read by SelectedPairs during BeforePrint, so it must be set before the report is generated.
    OnlyCustomer() = customerKey;
}
