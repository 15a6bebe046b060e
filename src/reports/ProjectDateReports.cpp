// PLDReportModuleProjectCompletion and PLDReportModuleProjectEstimate.
#include "reports/ProjectDateReports.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/GroupCount.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

#include <QHash>

namespace {

// Start is added to the section's left edge to place the first column. BreakLines is how many
// lines are kept free before each row and each group break.
constexpr double Start = 0.25;
constexpr int BreakLines = 3;

// The screen's sort indexes these lists group by, and the count cell of each.
enum SortIndex { ByCustomer = 0, ByProject = 3, BySpecies = 4, ByPose = 5, ByAction = 6 };

// One of the two reports: its columns, heading, screen and groups.
struct DateReport
{
    // The first part of every trace name, before the dot.
    const char *unit;
    const char *routines; // the routines' common start
    QString heading;
    QString caption;
    // A pointer to the screen pointer, so the form is looked up through ReportScreen at print time
    // rather than when the static is built.
    TForm_ReportSelection **screen;
    QList<TReportColumn> columns;
    // Maps a screen sort index to the column whose cell holds a group's count. A sort that is not
    // listed gets -1 in BeforePrint.
    QHash<int, int> countCellBySort;
};

// A static, so it lives past RoutinesOf, whose lambdas capture it by reference. Its count cells 0,
// 3 and 4 are the Cust., Proj. and Species columns.
const DateReport &Completion()
{
    static const DateReport report {"PLDReportModuleProjectCompletion", "RPTProjectCompletion",
        QStringLiteral("Completion between "), QStringLiteral("Project Date Completion"), &Form_ReportProjectCompletion,
        {{QStringLiteral("Cust."), 0.5}, {QStringLiteral("Last Name"), 1.25}, {QStringLiteral("First Name"), 1.25},
            {QStringLiteral("Proj."), 0.5}, {QStringLiteral("Species"), 1.5}, {QStringLiteral("Date In"), 0.8125},
            {QStringLiteral("Date Out"), 0.8125}, {QStringLiteral("Comments"), 1.25}},
        {{ByCustomer, 0}, {ByProject, 3}, {BySpecies, 4}}};
    return report;
}

// Counts go in Cust., Proj., Species, Pose and Action, columns 0 to 4 here.
const DateReport &Estimate()
{
    static const DateReport report {"PLDReportModuleProjectEstimate", "RPTProjectEstimate",
        QStringLiteral("Estimate between "), QStringLiteral("Project Date Estimate"), &Form_ReportProjectEstimate,
        {{QStringLiteral("Cust."), 0.625}, {QStringLiteral("Proj."), 0.625}, {QStringLiteral("Species"), 1.5},
            {QStringLiteral("Pose"), 1.5}, {QStringLiteral("Action"), 1.5}, {QStringLiteral("Date In"), 0.875},
            {QStringLiteral("Estimated"), 0.875}},
        {{ByCustomer, 0}, {ByProject, 1}, {BySpecies, 2}, {ByPose, 3}, {ByAction, 4}}};
    return report;
}

// The per-run state shared by both reports. Only one run can be in progress at a time, since both
// use this single static.
struct DateRun
{
    TReportRecords records;
    TGroupCount groups;
};

DateRun &Run()
{
    static DateRun run;
    return run;
}

// For example, the Completion report gives
// "PLDReportModuleProjectCompletion.RPTProjectCompletionBeforePrint".
QString Trace(const DateReport &report, const char *routine)
{
    return QString::fromLatin1(report.unit) + QLatin1Char('.') + QString::fromLatin1(report.routines)
        + QString::fromLatin1(routine);
}

TForm_ReportSelection &Screen(const DateReport &report)
{
    return ReportScreen(*report.screen, report.caption);
}

// The group value of the open records for the screen's sort.
QString GroupValue(int sortIndex)
{
    // Reads the records that Print has just opened for the row, so it must be called after
    // OpenProject.
    switch (sortIndex) {
    case ByCustomer:
        return CustomerRecordText("CUSTOMER_KEY");
    case ByProject:
        return ProjectRecordText("PROJECT_KEY");
    case BySpecies:
        return ProjectRecordText("SPECIES_KEY");
    case ByPose:
        return ProjectRecordText("POSE_KEY");
    case ByAction:
        return ProjectRecordText("ACTION_KEY");
    // Any other sort gives an empty value.
    default:
        return QString();
    }
}

// Eight cells for eight columns. The last one is left empty so the Comments column can be written
// in by hand.
QStringList CompletionCells()
{
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    return {CustomerRecordText("CUSTOMER_KEY"), CustomerRecordText("CUSTOMER_LAST_NAME_KEY"),
        CustomerRecordText("CUSTOMER_FIRST_NAME_KEY"), ProjectRecordText("PROJECT_KEY"),
        ProjectRecordText("SPECIES_KEY"), DateCell(project, QStringLiteral("PROJECT_DATE_IN")),
        DateCell(project, QStringLiteral("PROJECT_DATE_OUT")), QString()};
}

// Seven cells for seven columns. EXPAND_DATE1 fills the Estimated column.
QStringList EstimateCells()
{
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    return {CustomerRecordText("CUSTOMER_KEY"), ProjectRecordText("PROJECT_KEY"), ProjectRecordText("SPECIES_KEY"),
        ProjectRecordText("POSE_KEY"), ProjectRecordText("ACTION_KEY"),
        DateCell(project, QStringLiteral("PROJECT_DATE_IN")), DateCell(project, QStringLiteral("EXPAND_DATE1"))};
}

void BeforePrint(const DateReport &report, ReportEngine &)
{
    const TraceScope trace(Trace(report, "BeforePrint"));
    const int sortIndex = Screen(report).SortIndex();
    // Replaces the previous run's counter with a fresh one for this sort, or -1 when the sort is
    // not a grouped one.
    Run().groups = TGroupCount(report.countCellBySort.value(sortIndex, -1));
}

void PrintHeader(const DateReport &report, ReportEngine &engine)
{
    const TraceScope trace(Trace(report, "PrintHeader"));
    TForm_ReportSelection &screen = Screen(report);
    PrintHeadingLine(engine, report.heading, screen.FromDate(), screen.ToDate());
    MoveToTableTop(engine);
    const double left = engine.SectionLeft() + Start;
    // The same left edge is used for the headings and the count cells, so the counts line up under
    // their columns.
    PrintColumnHeadings(engine, left, report.columns);
    SetCountCells(engine, left, report.columns);
}

void Print(const DateReport &report, ReportEngine &engine, const std::function<QStringList()> &cells)
{
    const TraceScope trace(Trace(report, "Print"));
    TForm_ReportSelection &screen = Screen(report);
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int) {
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        // The customer is opened first because OpenProject takes that customer's key.
        Run().records.OpenCustomer(customerKey);
        Run().records.OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
        // The group break goes in before KeepLines and the detail line, so the break is printed
        // ahead of the row that starts a new group.
        Run().groups.BeforeRow(engine, GroupValue(screen.SortIndex()), BreakLines);
        KeepLines(engine, BreakLines);
        PrintDetailLine(engine, cells());
    });
    // Prints the last group's count after the final row.
    Run().groups.Finish(engine, BreakLines);
}

void AfterPrint(const DateReport &report, ReportEngine &)
{
    const TraceScope trace(Trace(report, "AfterPrint"));
    // Closes the records opened row by row during Print.
    Run().records.Close();
}

TReportRoutines RoutinesOf(const DateReport &report, QStringList (*cells)())
{
    // Binds one report description and its cell builder to the four engine routines. The cells
    // function is captured by value and the report by reference.
    return {.beforePrint = [&report](ReportEngine &engine) { BeforePrint(report, engine); },
        .printHeader = [&report](ReportEngine &engine) { PrintHeader(report, engine); },
        .print = [&report, cells](ReportEngine &engine) { Print(report, engine, cells); },
        .afterPrint = [&report](ReportEngine &engine) { AfterPrint(report, engine); }};
}

} // namespace

TReportRoutines ProjectCompletionReport()
{
    return RoutinesOf(Completion(), CompletionCells);
}

TReportRoutines ProjectEstimateReport()
{
    return RoutinesOf(Estimate(), EstimateCells);
}
