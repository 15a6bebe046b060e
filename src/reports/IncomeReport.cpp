// PLDReportModuleIncome: the Income report.
#include "reports/IncomeReport.h"

#include "data/DataModule.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Inches from the section's left edge to the table's left edge. TableLeft adds it to every x
// position of the run.
constexpr double TableOffset = 1.3125;
constexpr int BreakLines = 2;

// Widths are in inches and total 8.375. IncomeTotal treats the last entry as the Amount column.
const QList<TReportColumn> &IncomeColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Cust."), 0.625},
        {QStringLiteral("Last Name"), 1.25},
        {QStringLiteral("First Name"), 1},
        {QStringLiteral("Proj."), 0.625},
        {QStringLiteral("Date"), 0.875, ReportAlign::Center},
        {QStringLiteral("Item"), 3},
        {QStringLiteral("Amount"), 1, ReportAlign::Right},
    };
    return columns;
}

// What one run keeps from before-print to after-print.
struct IncomeRun
{
    // Summed from amounts rounded to 0.00, so the total is built from the same rounded values the
    // lines show rather than from the raw floats.
    TMoneySum total;
    double offset = 0;
    TReportRecords records;
};

// A function-local static, so a single run state is shared by the four routines and survives
// between before-print and after-print.
IncomeRun &Run()
{
    static IncomeRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportIncome, QStringLiteral("Income"));
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + Run().offset;
}

void RPTIncomeBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleIncome.RPTIncomeBeforePrint");
    // The run state outlives each run, so the total and offset must be reset here or a second run
    // would add to the first.
    Run().total = TMoneySum();
    report.SetLandscape(true);
    report.ResetSection();
    Run().offset = TableOffset;
}

void RPTIncomePrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleIncome.RPTIncomePrintHeader");
    PrintRangeTableHeader(report, QStringLiteral("Income between "), Screen().FromDate(), Screen().ToDate(),
        TableLeft(report), IncomeColumns());
}

// Prints the payment the payment query is positioned on. The name cells come from the customer
// query's current record, and the Item cell joins EXPAND_CHAR10 and the item with one space.
void IncomeDetail(ReportEngine &report)
{
    const TSqlDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    TSqlDataSet &payment = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    KeepLines(report, BreakLines);
    PrintDetailLine(report,
        {RecordText(customer, QStringLiteral("CUSTOMER_KEY")),
            RecordText(customer, QStringLiteral("CUSTOMER_LAST_NAME_KEY")),
            RecordText(customer, QStringLiteral("CUSTOMER_FIRST_NAME_KEY")),
            RecordText(payment, QStringLiteral("PROJECT_KEY")), DateCell(payment, QStringLiteral("DATETIME_KEY")),
            RecordText(payment, QStringLiteral("EXPAND_CHAR10")) + QLatin1Char(' ')
                + RecordText(payment, QStringLiteral("PROJECT_PAYMENT_ITEM")),
            FormatMoney(payment.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat())});
    // Each amount is rounded to two decimals before it is added.
    Run().total.add(
        RoundByFormat(QStringLiteral("0.00"), payment.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat()));
}

void IncomeTotal(ReportEngine &report)
{
    KeepLines(report, BreakLines);
    // x walks across every column but the last. The offset 1.3125 plus the first six widths
    // (7.375) places the total at section left plus 8.6875 inches, the left edge of Amount.
    double x = TableLeft(report);
    const QList<TReportColumn> &columns = IncomeColumns();
    for (qsizetype i = 0; i + 1 < columns.size(); ++i)
        x += columns.at(i).width;
    PrintTotalCell(report, x, columns.last().width, Run().total.value());
}

void RPTIncomePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleIncome.RPTIncomePrint");
    TForm_ReportSelection &screen = Screen();
    // For each selected project row, opens that customer and the project's payments between the
    // screen's dates, then prints one line per payment. The total prints once afterwards, even
    // when no rows were selected.
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int) {
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        Run().records.OpenCustomer(customerKey);
        Run().records.OpenPaymentsBetween(
            customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value(), screen.FromDate(), screen.ToDate());
        TSqlDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
        for (payments.First(); !payments.Eof(); payments.Next())
            IncomeDetail(report);
    });
    IncomeTotal(report);
}

void RPTIncomeAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleIncome.RPTIncomeAfterPrint");
    // Closes the queries the print loop left open. The static run keeps them open until this
    // point.
    Run().records.Close();
}

} // namespace

TReportRoutines IncomeReport()
{
    return {.beforePrint = RPTIncomeBeforePrint,
        .printHeader = RPTIncomePrintHeader,
        .print = RPTIncomePrint,
        .afterPrint = RPTIncomeAfterPrint};
}
