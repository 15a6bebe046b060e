// PLDReportModuleSalesTax: the Sales Tax report.
#include "reports/SalesTaxReport.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

namespace {

// The seven column widths add up to this: 2 × 0.75 + 5 × 1.25 = 7.75. It is used to centre the
// table.
constexpr double TableWidth = 7.75;
// Applied before each detail row and before the totals, so each is kept with the line after it.
constexpr int BreakLines = 2;
// Columns from index 3 ("Tax Amount") onward hold money. PrintTotals boxes and shades only those.
constexpr qsizetype FirstAmountColumn = 3;
constexpr double TotalShade = 14;

const QList<TReportColumn> &SalesTaxColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Cust."), 0.75},
        {QStringLiteral("Proj."), 0.75},
        {QStringLiteral("Payment Date"), 1.25, ReportAlign::Center},
        {QStringLiteral("Tax Amount"), 1.25, ReportAlign::Right},
        {QStringLiteral("Taxable Amt"), 1.25, ReportAlign::Right},
        {QStringLiteral("Non-Taxable Amt"), 1.25, ReportAlign::Right},
        {QStringLiteral("Billed Amount"), 1.25, ReportAlign::Right},
    };
    return columns;
}

// What one run keeps from before-print to the delivery of its document.
struct SalesTaxRun
{
    // Running totals over all detail rows. They are reset in before-print because the run object
    // outlives each report.
    TMoneySum tax;
    TMoneySum taxable;
    TMoneySum nonTaxable;
    TMoneySum billed;
    // Worked out once per run, so the header, details and totals all start at the same left edge.
    double offset = 0;
    TReportRecords records;
    TStatementLines lines;
};

SalesTaxRun &Run()
{
    // A single static for the process. Its state stays from one run to the next until
    // RPTSalesTaxBeforePrint resets it.
    static SalesTaxRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportSalesTax, QStringLiteral("Sales Tax"));
}

QString HeadingText()
{
    return QStringLiteral("sale tax for customer payments between ");
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + Run().offset;
}

void RPTSalesTaxBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleSalesTax.RPTSalesTaxBeforePrint");
    SalesTaxRun &run = Run();
    run.tax = run.taxable = run.nonTaxable = run.billed = TMoneySum();
    run.offset = CenteredTableOffset(report, TableWidth);
    const TForm_ReportSelection &screen = Screen();
    // Restarts the collected table lines with the heading, the date range and the column titles.
    run.lines.Start(HeadingLineText(HeadingText(), screen.FromDate(), screen.ToDate()), SalesTaxColumns());
}

void RPTSalesTaxPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleSalesTax.RPTSalesTaxPrintHeader");
    PrintRangeTableHeader(
        report, HeadingText(), Screen().FromDate(), Screen().ToDate(), TableLeft(report), SalesTaxColumns());
}

QList<TSalesTaxLine> OpenProjectLines()
{
    QList<TSalesTaxLine> lines;
    TSqlDataSet &items = *DataModule_PLD->wwQuery_PROJECT_LINE_ITEM;
    // Reads every row of the line-item query as opened by OpenProjectLineItems. A line counts as
    // taxed only when its option-tax field is the string "1".
    for (items.First(); !items.Eof(); items.Next())
        lines << TSalesTaxLine {items.FieldByName(QStringLiteral("PROJECT_LINE_ITEM_RATE")).AsFloat(),
            items.FieldByName(QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX")).AsString() == u"1"};
    return lines;
}

QString LastPaymentDate()
{
    TSqlDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    // Returns an empty string when the payments query is closed or has no rows.
    if (!payments.Active() || payments.IsEmpty())
        return QString();
    // This moves the payments cursor to its final row, and the date of that row is shown.
    payments.Last();
    return DateCell(payments, QStringLiteral("DATETIME_KEY"));
}

void SalesTaxDetail(ReportEngine &report, const TSqlDataSet &row)
{
    SalesTaxRun &run = Run();
    const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
    const QVariant projectKey = row.FieldByName(QStringLiteral("PROJECT_KEY")).Value();
    run.records.OpenCustomer(customerKey);
    run.records.OpenProject(customerKey, projectKey);
    run.records.OpenProjectLineItems();
    run.records.OpenPayments(customerKey, projectKey);
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    // The first three cells are always filled. The amount cells and the totals change only when
    // the project query has a row, so a missing project prints three cells and adds nothing.
    QStringList cells {CustomerRecordText("CUSTOMER_KEY"), ProjectRecordText("PROJECT_KEY"), LastPaymentDate()};
    if (!project.IsEmpty()) {
        const TSalesTaxAmounts amounts = ComputeSalesTax(
            project.FieldByName(QStringLiteral("PROJECT_BASE_RATE")).AsFloat(),
            project.FieldByName(QStringLiteral("PROJECT_SALES_TAX")).AsFloat(),
            project.FieldByName(QStringLiteral("PROJECT_DISCOUNT")).AsFloat(),
            project.FieldByName(QStringLiteral("EXPAND_CHAR10")).AsString() == CurrencyCharacter, OpenProjectLines());
        cells << FormatMoney(amounts.tax) << FormatMoney(amounts.taxable) << FormatMoney(amounts.nonTaxable)
              << FormatMoney(amounts.billed);
        run.tax.add(amounts.tax);
        run.taxable.add(amounts.taxable);
        run.nonTaxable.add(amounts.nonTaxable);
        run.billed.add(amounts.billed);
    }
    KeepLines(report, BreakLines);
    PrintStatementLine(report, run.lines, cells);
}

// Three empty cells without box lines, then the four totals shaded.
void PrintTotals(ReportEngine &report)
{
    const SalesTaxRun &run = Run();
    const QList<TReportColumn> &columns = SalesTaxColumns();
    const QList<double> positions = ColumnPositions(TableLeft(report), columns);
    report.ClearTabs();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool amount = i >= FirstAmountColumn;
        // The three leading columns get no box and no shade. The amount columns are boxed on all
        // sides and shaded.
        report.SetTab(positions.at(i), columns.at(i).align, columns.at(i).width, 0, amount ? BoxAll : BoxNone,
            amount ? TotalShade : 0);
    }
    const QStringList cells {QString(), QString(), QString(), FormatMoney(run.tax.value()),
        FormatMoney(run.taxable.value()), FormatMoney(run.nonTaxable.value()), FormatMoney(run.billed.value())};
    for (qsizetype i = 0; i < cells.size(); ++i)
        report.PrintTab(CellText(cells.at(i), columns.at(i).align));
    report.NewLine();
    // The totals row is also added to the collected lines, so tableLines ends with it.
    Run().lines.Add(cells);
}

void RPTSalesTaxPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleSalesTax.RPTSalesTaxPrint");
    // Each selected row becomes one detail line. The row index is not used.
    ForEachSelectedRow(Screen(), [&](TSqlDataSet &row, int) { SalesTaxDetail(report, row); });
    KeepLines(report, BreakLines);
    PrintTotals(report);
}

void RPTSalesTaxAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleSalesTax.RPTSalesTaxAfterPrint");
    Run().records.Close();
}

} // namespace

TSalesTaxAmounts ComputeSalesTax(
    double baseRate, double salesTaxRate, double discount, bool discountIsAmount, const QList<TSalesTaxLine> &lines)
{
    // Example: base 100, tax 8, a 10% discount, a taxed line of 20 and an untaxed line of 5. The
    // discount is 10, taxable becomes 90 and then 110, tax is 8.8, non-taxable is 5 and billed is
    // 123.8. Each step passes through TruncateToCents.
    TSalesTaxAmounts a;
    a.taxable = TruncateToCents(baseRate);
    // The discount is applied only when there is a sales tax rate. With a zero rate, taxable stays
    // the base rate even if a discount is set.
    if (salesTaxRate > 0 && discount > 0) {
        const double discountAmount = TruncateToCents(discountIsAmount ? discount : discount / 100 * baseRate);
        a.taxable = TruncateToCents(a.taxable - discountAmount);
    }
    for (const TSalesTaxLine &line : lines)
        if (line.taxed)
            a.taxable = TruncateToCents(a.taxable + line.rate);
    a.tax = TruncateToCents(salesTaxRate / 100 * a.taxable);
    for (const TSalesTaxLine &line : lines)
        if (!line.taxed)
            a.nonTaxable = TruncateToCents(a.nonTaxable + line.rate);
    // Billed is the sum of tax, taxable and non-taxable, so the discount counts only through
    // taxable.
    a.billed = TruncateToCents(a.tax + a.taxable + a.nonTaxable);
    return a;
}

TReportRoutines SalesTaxReport()
{
    // tableLines returns the lines collected during the last run, including the totals row.
    return {.beforePrint = RPTSalesTaxBeforePrint,
        .printHeader = RPTSalesTaxPrintHeader,
        .print = RPTSalesTaxPrint,
        .afterPrint = RPTSalesTaxAfterPrint,
        .tableLines = [] { return Run().lines.Lines(); }};
}
