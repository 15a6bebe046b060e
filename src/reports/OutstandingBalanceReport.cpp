// PLDReportModuleOutstandingBalance: the Outstanding Balance report.
#include "reports/OutstandingBalanceReport.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"

#include <algorithm>

namespace {

// Used to centre the table. The column widths 0.75 + 1.5 + 1.25 + 0.75 + 1 + 1.25 sum to exactly
// 6.5.
constexpr double TableWidth = 6.5;
constexpr int BreakLines = 4;
// Index of Amount in BalanceColumns. PrintGrandTotal puts the sum in cells.last() and right-aligns
// the cell at this index, so Amount must stay the last column.
constexpr qsizetype AmountColumn = 5;
constexpr double TotalShade = 10;
// Slots filled by SetTotalCells and restored before each subtotal line and the total line.
constexpr int SubtotalTabSlot = 2;
constexpr int TotalTabSlot = 3;

const QList<TReportColumn> &BalanceColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Cust."), 0.75},
        {QStringLiteral("Last Name"), 1.5},
        {QStringLiteral("First Name"), 1.25},
        {QStringLiteral("Proj."), 0.75},
        {QStringLiteral("Date In"), 1, ReportAlign::Center},
        {QStringLiteral("Amount"), 1.25, ReportAlign::Right},
    };
    return columns;
}

using ProjectPair = std::pair<qint64, qint64>; // customer key, project key

// What one run keeps from before-print to the delivery of its document.
struct BalanceRun
{
    TMoneySum total;
    // Reset after each customer's subtotal line, while total runs across all customers.
    TMoneySum customerSubtotal;
    double offset = 0;
    // Snapshot of the selection taken in before-print and sorted; the print routine walks this
    // list rather than the screen.
    QList<ProjectPair> projects;
    TReportRecords records;
    // The table as text lines. It is started in before-print and read by tableLines, and
    // after-print leaves it in place.
    TStatementLines lines;
};

BalanceRun &Run()
{
    static BalanceRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportOutstandingBalance, QStringLiteral("Outstanding Balance"));
}

QString HeadingText()
{
    return QStringLiteral("projects between ");
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + Run().offset;
}

// The selected projects by customer number, then project number, whatever the screen's order.
QList<ProjectPair> SortedSelection()
{
    QList<ProjectPair> pairs;
    ForEachSelectedRow(Screen(), [&](TSqlDataSet &row, int) {
        pairs << ProjectPair {row.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(),
            row.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger()};
    });
    // std::pair compares the customer key first, then the project key, so each customer's projects
    // end up adjacent. The subtotal test in the print loop depends on that.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void RPTOutstandingBalanceBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleOutstandingBalance.RPTOutstandingBalanceBeforePrint");
    BalanceRun &run = Run();
    run.total = run.customerSubtotal = TMoneySum();
    // Offset that centres the 6.5 inch table in the section, computed once per run.
    run.offset = CenteredTableOffset(report, TableWidth);
    run.projects = SortedSelection();
    const TForm_ReportSelection &screen = Screen();
    run.lines.Start(HeadingLineText(HeadingText(), screen.FromDate(), screen.ToDate()), BalanceColumns());
}

// The subtotal cell under Amount (slot 2) and the heading-style total cells (slot 3).
void SetTotalCells(ReportEngine &report)
{
    const QList<TReportColumn> &columns = BalanceColumns();
    const QList<double> positions = ColumnPositions(TableLeft(report), columns);
    // Slot 3 gets one shaded, boxed cell per column, all centred except Amount, which is
    // right-aligned. Slot 2 gets a single cell over Amount. Each slot is built from cleared tabs
    // so the two sets do not mix.
    report.ClearTabs();
    for (qsizetype i = 0; i < columns.size(); ++i)
        report.SetTab(positions.at(i), i == AmountColumn ? ReportAlign::Right : ReportAlign::Center,
            columns.at(i).width, 0, BoxAll, TotalShade);
    report.SaveTabs(TotalTabSlot);
    report.ClearTabs();
    report.SetTab(
        positions.at(AmountColumn), ReportAlign::Right, columns.at(AmountColumn).width, 0, BoxAll, TotalShade);
    report.SaveTabs(SubtotalTabSlot);
}

void RPTOutstandingBalancePrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleOutstandingBalance.RPTOutstandingBalancePrintHeader");
    PrintRangeTableHeader(
        report, HeadingText(), Screen().FromDate(), Screen().ToDate(), TableLeft(report), BalanceColumns());
    // Built from the same TableLeft the header used, so the subtotal and total cells line up under
    // the header's columns.
    SetTotalCells(report);
}

void BalanceDetail(ReportEngine &report, const ProjectPair &pair)
{
    BalanceRun &run = Run();
    // Both lookups use the pair's keys, so the detail does not depend on the screen's current row.
    run.records.OpenCustomer(pair.first);
    run.records.OpenProject(pair.first, pair.second);
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    QStringList cells {CustomerRecordText("CUSTOMER_KEY"), CustomerRecordText("CUSTOMER_LAST_NAME_KEY"),
        CustomerRecordText("CUSTOMER_FIRST_NAME_KEY"), ProjectRecordText("PROJECT_KEY"),
        DateCell(project, QStringLiteral("PROJECT_DATE_IN"))};
    // When the project query finds nothing, the line still prints the customer and key cells, but
    // it has no amount cell and adds nothing to either sum.
    if (!project.IsEmpty()) {
        const double balance = project.FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")).AsFloat();
        cells << FormatMoney(balance);
        run.customerSubtotal.add(RoundByFormat(QStringLiteral("0.00"), balance));
        run.total.add(RoundByFormat(QStringLiteral("0.00"), balance));
    }
    KeepLines(report, BreakLines);
    PrintStatementLine(report, run.lines, cells);
}

void PrintCustomerSubtotal(ReportEngine &report)
{
    BalanceRun &run = Run();
    KeepLines(report, BreakLines);
    // The one right-aligned cell under Amount. Two new lines leave a blank line before the next
    // customer.
    report.RestoreTabs(SubtotalTabSlot);
    report.PrintTab(CellText(FormatMoney(run.customerSubtotal.value()), ReportAlign::Right));
    report.NewLine();
    report.NewLine();
    // The subtotal also goes into the text lines under Amount, then restarts for the next
    // customer.
    run.lines.AddAmount(AmountColumn, run.customerSubtotal.value());
    run.customerSubtotal = TMoneySum();
}

void PrintGrandTotal(ReportEngine &report)
{
    BalanceRun &run = Run();
    KeepLines(report, BreakLines);
    report.NewLine();
    report.RestoreTabs(TotalTabSlot);
    // Six cells, blank except "Total" in the first and the formatted sum in the last.
    QStringList cells(BalanceColumns().size());
    cells.first() = QStringLiteral("Total");
    cells.last() = FormatMoney(run.total.value());
    for (qsizetype i = 0; i < cells.size(); ++i)
        report.PrintTab(i == AmountColumn ? CellText(cells.at(i), ReportAlign::Right) : cells.at(i));
    report.NewLine();
    run.lines.Add(cells);
}

void RPTOutstandingBalancePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleOutstandingBalance.RPTOutstandingBalancePrint");
    const QList<ProjectPair> &projects = Run().projects;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        BalanceDetail(report, projects.at(i));
        // A subtotal follows the last project of each customer. Keys (1,4), (1,7), (2,3) give
        // subtotals after index 1 and after index 2.
        if (i + 1 == projects.size() || projects.at(i + 1).first != projects.at(i).first)
            PrintCustomerSubtotal(report);
    }
    // Printed even when the list is empty.
    PrintGrandTotal(report);
}

void RPTOutstandingBalanceAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleOutstandingBalance.RPTOutstandingBalanceAfterPrint");
    Run().records.Close();
    // Clears the snapshot. The text lines stay, because tableLines reads them after printing.
    Run().projects.clear();
}

} // namespace

TReportRoutines OutstandingBalanceReport()
{
    return {.beforePrint = RPTOutstandingBalanceBeforePrint,
        .printHeader = RPTOutstandingBalancePrintHeader,
        .print = RPTOutstandingBalancePrint,
        .afterPrint = RPTOutstandingBalanceAfterPrint,
        .tableLines = [] { return Run().lines.Lines(); }};
}
