// PLDReportModuleExpense: the Expense report.
#include "reports/ExpenseReport.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"

namespace {

// The sum of the column widths, 3.75 + 1.5 + 0.875 + 1, which is used to centre the table.
constexpr double TableWidth = 7.125;
constexpr int BreakLines = 2;
// The index of "Amount" in ExpenseColumns, the column the total is printed in.
constexpr qsizetype AmountColumn = 3;

const QList<TReportColumn> &ExpenseColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Vendor"), 3.75},
        {QStringLiteral("Invoice"), 1.5},
        {QStringLiteral("Date"), 0.875, ReportAlign::Center},
        {QStringLiteral("Amount"), 1, ReportAlign::Right},
    };
    return columns;
}

// What one run keeps from before-print to the delivery of its document.
struct ExpenseRun
{
    // The sum of the printed invoice totals; before-print resets it.
    TMoneySum total;
    // How far the centred table sits right of the section's left edge, computed once per run.
    double offset = 0;
    TReportRecords records;
    // The statement lines collected during printing, which tableLines hands out afterwards.
    TStatementLines lines;
};

ExpenseRun &Run()
{
    // A single static instance, so each run must reset it in before-print.
    static ExpenseRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportExpense, QStringLiteral("Expense"));
}

// The header and the collected lines share this text, so both carry the same wording before the
// date range.
QString HeadingText()
{
    return QStringLiteral("Expense between ");
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + Run().offset;
}

void RPTExpenseBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleExpense.RPTExpenseBeforePrint");
    ExpenseRun &run = Run();
    run.total = TMoneySum();
    run.offset = CenteredTableOffset(report, TableWidth);
    const TForm_ReportSelection &screen = Screen();
    // The lines are started with the same heading and columns the printed table uses.
    run.lines.Start(HeadingLineText(HeadingText(), screen.FromDate(), screen.ToDate()), ExpenseColumns());
}

void RPTExpensePrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleExpense.RPTExpensePrintHeader");
    PrintRangeTableHeader(
        report, HeadingText(), Screen().FromDate(), Screen().ToDate(), TableLeft(report), ExpenseColumns());
}

void ExpenseDetail(ReportEngine &report, const TSqlDataSet &row)
{
    ExpenseRun &run = Run();
    const QVariant vendorKey = row.FieldByName(QStringLiteral("VENDOR_KEY")).Value();
    // The vendor is opened before the invoice, and the invoice is looked up by vendor key plus
    // invoice key.
    run.records.OpenVendor(vendorKey);
    run.records.OpenInvoice(vendorKey, row.FieldByName(QStringLiteral("INVOICE_KEY")).Value());
    const TSqlDataSet &invoice = *DataModule_PLD->wwQuery_INVOICE;
    QStringList cells {RecordText(*DataModule_PLD->wwQuery_VENDOR, QStringLiteral("VENDOR_NAME_KEY")),
        RecordText(invoice, QStringLiteral("INVOICE_ID")), DateCell(invoice, QStringLiteral("INVOICE_DATE"))};
    // A row whose invoice is not found prints only three cells and adds nothing to the total.
    if (!invoice.IsEmpty()) {
        const double total = invoice.FieldByName(QStringLiteral("INVOICE_TOTAL")).AsFloat();
        cells << FormatMoney(total);
        // Each amount is rounded to the "0.00" format before it is added, so sub-cent fractions do
        // not pile up in the sum.
        run.total.add(RoundByFormat(QStringLiteral("0.00"), total));
    }
    KeepLines(report, BreakLines);
    PrintStatementLine(report, run.lines, cells);
}

void RPTExpensePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleExpense.RPTExpensePrint");
    ForEachSelectedRow(Screen(), [&](TSqlDataSet &row, int) { ExpenseDetail(report, row); });
    // Lines are kept together before the total so that it does not start a page on its own.
    KeepLines(report, BreakLines);
    PrintStatementTotal(
        report, Run().lines, TableLeft(report), ExpenseColumns(), AmountColumn, Run().total.value(), 10);
}

void RPTExpenseAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleExpense.RPTExpenseAfterPrint");
    Run().records.Close();
}

} // namespace

TReportRoutines ExpenseReport()
{
    return {.beforePrint = RPTExpenseBeforePrint,
        .printHeader = RPTExpensePrintHeader,
        .print = RPTExpensePrint,
        .afterPrint = RPTExpenseAfterPrint,
        .tableLines = [] { return Run().lines.Lines(); }};
}
