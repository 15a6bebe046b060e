// PLDReportModuleProjectOutstanding: Outstanding Projects.
#include "reports/ProjectOutstandingReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Start is the first column's offset from the section's left edge. BreakLines is how many lines
// are kept free before each row.
constexpr double Start = 0.25;
constexpr int BreakLines = 3;

const QList<TReportColumn> &Columns()
{
    // Ten columns on the landscape page, in the order OutstandingCells builds its cells.
    static const QList<TReportColumn> columns {{QStringLiteral("Cust."), 0.5}, {QStringLiteral("Last Name"), 1.15},
        {QStringLiteral("First Name"), 1}, {QStringLiteral("Proj."), 0.5}, {QStringLiteral("Species"), 1.5},
        {QStringLiteral("Pose"), 1.5}, {QStringLiteral("Action"), 1.5}, {QStringLiteral("Date In"), 0.8},
        {QStringLiteral("Date Start"), 0.8}, {QStringLiteral("Estimated"), 0.8}};
    return columns;
}

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

// Reads the customer and project rows that Print opened for the current selected row. EXPAND_DATE1
// fills the Estimated column.
QStringList OutstandingCells()
{
    const TSqlDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    const auto text
        = [](const TSqlDataSet &record, const char *column) { return RecordText(record, QString::fromLatin1(column)); };
    return {text(customer, "CUSTOMER_KEY"), text(customer, "CUSTOMER_LAST_NAME_KEY"),
        text(customer, "CUSTOMER_FIRST_NAME_KEY"), text(project, "PROJECT_KEY"), text(project, "SPECIES_KEY"),
        text(project, "POSE_KEY"), text(project, "ACTION_KEY"), DateCell(project, QStringLiteral("PROJECT_DATE_IN")),
        DateCell(project, QStringLiteral("PROJECT_DATE_START")), DateCell(project, QStringLiteral("EXPAND_DATE1"))};
}

void RPTProjectOutstandingBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectOutstanding.RPTProjectOutstandingBeforePrint");
    // The landscape orientation and section reset come before the header is printed.
    report.SetLandscape(true);
    report.ResetSection();
}

void RPTProjectOutstandingPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectOutstanding.RPTProjectOutstandingPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

void RPTProjectOutstandingPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectOutstanding.RPTProjectOutstandingPrint");
    TForm_ReportSelection &screen = ReportScreen(Form_ReportProjectOutstanding, QStringLiteral("Outstanding Projects"));
    // For each selected row, the customer is opened before the project because OpenProject takes
    // the customer key.
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int) {
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        Records().OpenCustomer(customerKey);
        Records().OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
        KeepLines(report, BreakLines);
        PrintDetailLine(report, OutstandingCells());
    });
}

void RPTProjectOutstandingAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleProjectOutstanding.RPTProjectOutstandingAfterPrint");
    // Closes the customer and project records opened during Print.
    Records().Close();
}

} // namespace

TReportRoutines ProjectOutstandingReport()
{
    // Each stage of the report maps to one of the routines above.
    return {.beforePrint = RPTProjectOutstandingBeforePrint,
        .printHeader = RPTProjectOutstandingPrintHeader,
        .print = RPTProjectOutstandingPrint,
        .afterPrint = RPTProjectOutstandingAfterPrint};
}
