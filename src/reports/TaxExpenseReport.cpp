// PLDReportModuleTaxExpense: the Tax Expense report.
#include "reports/TaxExpenseReport.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"

namespace {

// TableLeft applies this half-inch offset, so headings, subtotals and the grand total share one
// left edge.
constexpr double TableOffset = 0.5;
constexpr int BreakLines = 3;
constexpr int SubtotalBreakLines = 2;
// The index of Amount, the seventh column, where every subtotal and the grand total go.
constexpr qsizetype AmountColumn = 6;

// Seven columns, 9.505 inches in all. The detail cells are built in the same order, and the amount
// cell is added only when a line record is found.
const QList<TReportColumn> &TaxExpenseColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Vendor"), 2.25},
        {QStringLiteral("Identification"), 1.5},
        {QStringLiteral("Date"), 0.63, ReportAlign::Center},
        {QStringLiteral("Item"), 1.5},
        {QStringLiteral("Description"), 1.75},
        {QStringLiteral("Tax Cat."), 1.25},
        {QStringLiteral("Amount"), 0.625, ReportAlign::Right},
    };
    return columns;
}

// What one run keeps from before-print to the delivery of its document.
struct TaxExpenseRun
{
    // The grand total of every amount that was printed.
    TMoneySum total;
    // The running tax category and its subtotal.
    TStatementGroup category;
    TReportRecords records;
    // The printed lines kept for the spreadsheet; tableLines hands them out after the run.
    TStatementLines lines;
};

// A single run state shared by the four routines and the tableLines callback. Before-print resets
// the sums and Start restarts the lines, while the records persist until after-print closes them.
TaxExpenseRun &Run()
{
    static TaxExpenseRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportTaxExpense, QStringLiteral("Tax Expense"));
}

QString HeadingText()
{
    return QStringLiteral("Tax Expense between ");
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + TableOffset;
}

void RPTTaxExpenseBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleTaxExpense.RPTTaxExpenseBeforePrint");
    TaxExpenseRun &run = Run();
    run.total = TMoneySum();
    run.category = TStatementGroup();
    // Landscape and the section are set before the header, and TableLeft depends on the section.
    report.SetLandscape(true);
    report.ResetSection();
    const TForm_ReportSelection &screen = Screen();
    // The spreadsheet's first line carries the same heading and date range as the printed header.
    run.lines.Start(HeadingLineText(HeadingText(), screen.FromDate(), screen.ToDate()), TaxExpenseColumns());
}

void RPTTaxExpensePrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleTaxExpense.RPTTaxExpensePrintHeader");
    PrintRangeTableHeader(
        report, HeadingText(), Screen().FromDate(), Screen().ToDate(), TableLeft(report), TaxExpenseColumns());
    // The detail rows that follow print in Arial 8.
    report.SetFont(QStringLiteral("Arial"), 8);
}

void PrintCategorySubtotal(ReportEngine &report)
{
    // KeepLines is called with SubtotalBreakLines, then the running category's subtotal is printed
    // under Amount and cleared.
    KeepLines(report, SubtotalBreakLines);
    PrintStatementTotal(
        report, Run().lines, TableLeft(report), TaxExpenseColumns(), AmountColumn, Run().category.TakeSubtotal(), 7);
    report.NewLine();
}

void TaxExpenseDetail(ReportEngine &report, const TSqlDataSet &row)
{
    TaxExpenseRun &run = Run();
    const QVariant vendorKey = row.FieldByName(QStringLiteral("VENDOR_KEY")).Value();
    const QVariant invoiceKey = row.FieldByName(QStringLiteral("INVOICE_KEY")).Value();
    run.records.OpenVendor(vendorKey);
    // Vendor, invoice and invoice line are opened in that order, each keyed by the keys before it.
    run.records.OpenInvoice(vendorKey, invoiceKey);
    run.records.OpenInvoiceLine(vendorKey, invoiceKey, row.FieldByName(QStringLiteral("PART_KEY")).Value());
    const TSqlDataSet &invoice = *DataModule_PLD->wwQuery_INVOICE;
    const TSqlDataSet &line = *DataModule_PLD->wwQuery_INVOICE_PART;
    const QString category = RecordText(line, QStringLiteral("INVOICE_TAX_CATEGORY"));
    // The change is tested before this row's amount is added, so the previous category's subtotal
    // prints above the first row of the new category.
    if (run.category.ChangesTo(category))
        PrintCategorySubtotal(report);

    QStringList cells {RecordText(*DataModule_PLD->wwQuery_VENDOR, QStringLiteral("VENDOR_NAME_KEY")),
        RecordText(invoice, QStringLiteral("INVOICE_ID")), DateCell(invoice, QStringLiteral("INVOICE_DATE")),
        RecordText(line, QStringLiteral("PART_KEY")), RecordText(line, QStringLiteral("INVOICE_PART_DESCRIPTION")),
        category};
    // With no line record, the row has no amount cell and adds nothing to either sum.
    if (!line.IsEmpty()) {
        // Quantity times price is rounded to cents once. That rounded value is printed and added
        // to both sums, so the subtotals and total match the printed cells.
        const double amount = RoundByFormat(QStringLiteral("0.00"),
            line.FieldByName(QStringLiteral("INVOICE_PART_QUANTITY")).AsFloat()
                * line.FieldByName(QStringLiteral("INVOICE_PART_PRICE")).AsFloat());
        cells << FormatMoney(amount);
        run.category.Add(amount);
        run.total.add(amount);
    }
    KeepLines(report, BreakLines);
    PrintStatementLine(report, run.lines, cells);
}

void RPTTaxExpensePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleTaxExpense.RPTTaxExpensePrint");
    ForEachSelectedRow(Screen(), [&](TSqlDataSet &row, int) { TaxExpenseDetail(report, row); });
    // The last category's subtotal prints only if at least one row came. The grand total below
    // prints even for an empty selection.
    if (Run().category.Started())
        PrintCategorySubtotal(report);
    KeepLines(report, SubtotalBreakLines);
    PrintStatementTotal(
        report, Run().lines, TableLeft(report), TaxExpenseColumns(), AmountColumn, Run().total.value(), 14);
}

void RPTTaxExpenseAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleTaxExpense.RPTTaxExpenseAfterPrint");
    // Closes the vendor, invoice and line records that the detail rows opened.
    Run().records.Close();
}

} // namespace

TReportRoutines TaxExpenseReport()
{
    return {.beforePrint = RPTTaxExpenseBeforePrint,
        .printHeader = RPTTaxExpensePrintHeader,
        .print = RPTTaxExpensePrint,
        .afterPrint = RPTTaxExpenseAfterPrint,
        .tableLines = [] { return Run().lines.Lines(); }};
}
