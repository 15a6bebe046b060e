// PLDReportModuleCommission: the Commission report.
#include "reports/CommissionReport.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"

#include <optional>

namespace {

// Equals the sum of the column widths: 2 + 2 + 0.5 + 1.5 + 0.55 + 0.65 = 7.2. CenteredTableOffset
// uses it to center the table.
constexpr double TableWidth = 7.2;
// Passed to KeepLines before each detail line, subtotal and total.
constexpr int BreakLines = 2;
// Zero-based index of "Amount" in CommissionColumns, the cell where subtotals and the grand total
// print.
constexpr qsizetype AmountColumn = 5;

const QList<TReportColumn> &CommissionColumns()
{
    static const QList<TReportColumn> columns {
        {QStringLiteral("Commission Name"), 2},
        {QStringLiteral("Customer Name"), 2},
        {QStringLiteral("Project"), 0.5},
        {QStringLiteral("Percent of Base"), 1.5, ReportAlign::Right},
        {QStringLiteral("Rate"), 0.55, ReportAlign::Right},
        {QStringLiteral("Amount"), 0.65, ReportAlign::Right},
    };
    return columns;
}

// What one run keeps from before-print to the delivery of its document.
struct CommissionRun
{
    // Grand total of every printed amount.
    TMoneySum total;
    // Tracks the current agent name and its running subtotal.
    TStatementGroup agent;
    // Centering offset added to the section's left edge by TableLeft.
    double offset = 0;
    TReportRecords records;
    // Collects the printed lines that tableLines hands out.
    TStatementLines lines;
};

// One static run is shared by all the report callbacks. RPTCommissionBeforePrint resets its sums
// and lines so a second run starts from zero.
CommissionRun &Run()
{
    static CommissionRun run;
    return run;
}

TForm_ReportSelection &Screen()
{
    return ReportScreen(Form_ReportCommission, QStringLiteral("Commission"));
}

QString HeadingText()
{
    return QStringLiteral("Commission between ");
}

double TableLeft(const ReportEngine &report)
{
    return report.SectionLeft() + Run().offset;
}

void RPTCommissionBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCommission.RPTCommissionBeforePrint");
    CommissionRun &run = Run();
    run.total = TMoneySum();
    run.agent = TStatementGroup();
    run.offset = CenteredTableOffset(report, TableWidth);
    const TForm_ReportSelection &screen = Screen();
    run.lines.Start(HeadingLineText(HeadingText(), screen.FromDate(), screen.ToDate()), CommissionColumns());
}

// Arial 8 is set after the header so the detail rows that follow use it.
void RPTCommissionPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCommission.RPTCommissionPrintHeader");
    PrintRangeTableHeader(
        report, HeadingText(), Screen().FromDate(), Screen().ToDate(), TableLeft(report), CommissionColumns());
    report.SetFont(QStringLiteral("Arial"), 8);
}

// The amounts of one commission line; none when its project or the line itself is gone.
struct CommissionAmounts
{
    double percent = 0;
    double base = 0;
    double percentAmount = 0;
    double fixedRate = 0;
    double amount = 0;
};

// The base is rounded to cents before the percent is applied. Example: percent 10, base 250.00 and
// rate 5.00 give percentAmount 25.00 and amount 30.00. A percent of 0 or less leaves percentAmount
// at 0, so only the fixed rate counts.
std::optional<CommissionAmounts> AmountsOfLine()
{
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    const TSqlDataSet &line = *DataModule_PLD->wwQuery_PROJECT_COMMISSION;
    if (project.IsEmpty() || line.IsEmpty())
        return std::nullopt;
    CommissionAmounts a;
    a.percent = line.FieldByName(QStringLiteral("PROJECT_COMMISSION_PERCENT")).AsFloat();
    a.fixedRate = line.FieldByName(QStringLiteral("PROJECT_COMMISSION_RATE")).AsFloat();
    a.base = RoundByFormat(QStringLiteral("0.00"), project.FieldByName(QStringLiteral("PROJECT_BASE_RATE")).AsFloat());
    if (a.percent > 0)
        a.percentAmount = RoundByFormat(QStringLiteral("0.00"), a.percent / 100 * a.base);
    a.amount = RoundByFormat(QStringLiteral("0.00"), a.percentAmount + a.fixedRate);
    return a;
}

// Empty when no customer record is open for the row.
QString CustomerName()
{
    if (DataModule_PLD->wwQuery_CUSTOMER->IsEmpty())
        return QString();
    return CustomerRecordText("CUSTOMER_FIRST_NAME_KEY") + QLatin1Char(' ')
        + CustomerRecordText("CUSTOMER_LAST_NAME_KEY");
}

// Prints the current agent's subtotal, taken from the group, in the amount column.
void PrintAgentSubtotal(ReportEngine &report)
{
    KeepLines(report, BreakLines);
    PrintStatementTotal(
        report, Run().lines, TableLeft(report), CommissionColumns(), AmountColumn, Run().agent.TakeSubtotal(), 7);
    report.NewLine();
}

// Opens the customer, project, commission line and agent records for this row, in that order, so
// the datasets read below sit on it. When ChangesTo reports a new agent name, the previous agent's
// subtotal prints before this row.
void CommissionDetail(ReportEngine &report, const TSqlDataSet &row)
{
    CommissionRun &run = Run();
    const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
    const QVariant projectKey = row.FieldByName(QStringLiteral("PROJECT_KEY")).Value();
    const QVariant agentKey = row.FieldByName(QStringLiteral("COMMISSION_KEY")).Value();
    run.records.OpenCustomer(customerKey);
    run.records.OpenProject(customerKey, projectKey);
    run.records.OpenProjectCommission(customerKey, projectKey, agentKey);
    run.records.OpenCommissionAgent(agentKey);
    const QString agentName = RecordText(*DataModule_PLD->wwQuery_COMMISSION, QStringLiteral("COMMISSION_NAME_KEY"));
    if (run.agent.ChangesTo(agentName))
        PrintAgentSubtotal(report);

    QStringList cells {agentName, CustomerName(), ProjectRecordText("PROJECT_KEY")};
    // Without amounts, the row prints only its three name cells and adds nothing to the subtotal
    // or the total.
    if (const std::optional<CommissionAmounts> a = AmountsOfLine()) {
        cells << FormatMoney(a->percent) + QStringLiteral("% of ") + FormatMoney(a->base) + QStringLiteral(" = ")
                + FormatMoney(a->percentAmount)
              << FormatMoney(a->fixedRate) << FormatMoney(a->amount);
        run.agent.Add(a->amount);
        run.total.add(a->amount);
    }
    KeepLines(report, BreakLines);
    PrintStatementLine(report, run.lines, cells);
}

// After the last row, the final agent's subtotal prints (if any row started one), then the grand
// total.
void RPTCommissionPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCommission.RPTCommissionPrint");
    ForEachSelectedRow(Screen(), [&](TSqlDataSet &row, int) { CommissionDetail(report, row); });
    if (Run().agent.Started())
        PrintAgentSubtotal(report);
    KeepLines(report, BreakLines);
    PrintStatementTotal(
        report, Run().lines, TableLeft(report), CommissionColumns(), AmountColumn, Run().total.value(), 10);
}

// Closes the records opened by CommissionDetail.
void RPTCommissionAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleCommission.RPTCommissionAfterPrint");
    Run().records.Close();
}

} // namespace

// The tableLines hook returns the lines collected by the most recent run.
TReportRoutines CommissionReport()
{
    return {.beforePrint = RPTCommissionBeforePrint,
        .printHeader = RPTCommissionPrintHeader,
        .print = RPTCommissionPrint,
        .afterPrint = RPTCommissionAfterPrint,
        .tableLines = [] { return Run().lines.Lines(); }};
}
