// PLDReportModuleProjectSummary and PLDReportModuleProjectMigratoryBird.
#include "reports/ProjectSummaryReports.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/AddressListBlock.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// The rule above each block ends here rather than at SectionRight, so its length stays fixed
// whatever the section's width.
constexpr double RuleEnd = 7.25; // inches from the paper's left edge

// One of the two block reports.
struct BlockReport
{
    // unit and routines are joined by Trace into trace names, e.g.
    // "PLDReportModuleProjectSummary.RPTProjectSummary" followed by "Print".
    const char *unit;
    const char *routines;
    QString caption;
    // Address of the selection-screen variable, passed to ReportScreen with caption, so each call
    // reads the variable's value at that moment.
    TForm_ReportSelection **screen;
    // True drops the licence and tag cells and adds a fifth line holding the location collected.
    bool birds;
    // Lines handed to KeepLines before each block: the rule's line plus the block's lines, so 1 +
    // 4 = 5 for the summary and 1 + 5 = 6 for birds.
    int breakLines;
};

// A function-local static, because RoutinesOf's lambdas capture the report by reference and must
// not outlive it.
const BlockReport &Summary()
{
    static const BlockReport report {"PLDReportModuleProjectSummary", "RPTProjectSummary",
        QStringLiteral("Project Summary"), &Form_ReportProjectSummary, false, 5};
    return report;
}

const BlockReport &Birds()
{
    static const BlockReport report {"PLDReportModuleProjectMigratoryBird", "RPTProjectMigratoryBird",
        QStringLiteral("Migratory Bird"), &Form_ReportProjectMigratoryBird, true, 6};
    return report;
}

const QList<TReportColumn> &Columns()
{
    // Three untitled columns of 2.75, 2.25 and 2.25 inches; they add up to 7.25, the same as
    // RuleEnd.
    static const QList<TReportColumn> columns {{QString(), 2.75}, {QString(), 2.25}, {QString(), 2.25}};
    return columns;
}

TReportRecords &Records()
{
    // Shared by both reports: Print opens a customer and project for each row, and AfterPrint
    // closes them once after the last row.
    static TReportRecords records;
    return records;
}

QString Trace(const BlockReport &report, const char *routine)
{
    return QString::fromLatin1(report.unit) + QLatin1Char('.') + QString::fromLatin1(report.routines)
        + QString::fromLatin1(routine);
}

TForm_ReportSelection &Screen(const BlockReport &report)
{
    return ReportScreen(*report.screen, report.caption);
}

// The block's lines, column by column; the first column's texts padded like any left cell.
QList<QStringList> BlockLines(bool birds)
{
    const TSqlDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    const auto c = [&](const char *column) { return RecordText(customer, QString::fromLatin1(column)); };
    const auto p = [&](const char *column) { return RecordText(project, QString::fromLatin1(column)); };
    const auto date = [&](const char *column) { return DateCell(project, QString::fromLatin1(column)); };
    // An empty customer query gives an empty name cell instead of a lone ", ".
    const QString name = customer.IsEmpty()
        ? QString()
        : c("CUSTOMER_LAST_NAME_KEY") + QStringLiteral(", ") + c("CUSTOMER_FIRST_NAME_KEY");
    const QString cityLine = CityLine(c("CUSTOMER_P_CITY"), c("CUSTOMER_P_STATE"), c("CUSTOMER_P_ZIP"));
    const QString address2 = c("CUSTOMER_P_ADDRESS2");
    // With a second address line, e.g. "Suite 4", line three shows it and line four the city line;
    // without one, the city line moves up to line three and line four's left cell stays empty.
    const bool twoAddressLines = !address2.trimmed().isEmpty();
    QList<QStringList> lines {
        {name, QStringLiteral(" Customer # : ") + c("CUSTOMER_KEY"), QStringLiteral(" ") + p("SPECIES_KEY")},
        {c("CUSTOMER_P_ADDRESS1"), QStringLiteral(" Project # : ") + p("PROJECT_KEY"),
            QStringLiteral(" Date Collected:  ") + date("PROJECT_DATE_COLLECTED")},
        {twoAddressLines ? address2 : cityLine,
            birds ? QString() : QStringLiteral(" License # : ") + p("PROJECT_HUNTING_LICENSE"),
            QStringLiteral(" Date In:  ") + date("PROJECT_DATE_IN")},
        {twoAddressLines ? cityLine : QString(),
            birds ? QString() : QStringLiteral(" Tag # : ") + p("PROJECT_HUNTING_TAG"),
            QStringLiteral(" Date Out:  ") + date("PROJECT_DATE_OUT")},
    };
    if (birds)
        lines << QStringList {
            QString(), QString(), QStringLiteral(" Location Collected:  ") + p("PROJECT_LOCATION_COLLECTED")};
    // Only the first column is padded through CellText; the other cells carry their own leading
    // space.
    for (QStringList &line : lines)
        line[0] = CellText(line[0], ReportAlign::Left);
    return lines;
}

void PrintBlock(ReportEngine &report, bool birds)
{
    // The rule is drawn at the current y, and NewLine then moves below it, so the block's first
    // line is not drawn over the rule.
    report.DrawLine(report.SectionLeft(), report.YPos(), RuleEnd, report.YPos());
    report.NewLine();
    for (const QStringList &line : BlockLines(birds))
        PrintCells(report, line);
}

void BeforePrint(const BlockReport &report, ReportEngine &)
{
    const TraceScope trace(Trace(report, "BeforePrint"));
}

void PrintHeader(const BlockReport &report, ReportEngine &engine)
{
    const TraceScope trace(Trace(report, "PrintHeader"));
    TForm_ReportSelection &screen = Screen(report);
    PrintHeadingLine(engine, QStringLiteral("projects between "), screen.FromDate(), screen.ToDate());
    MoveToTableTop(engine);
    // Sets up the three borderless cells that PrintCells fills for every block line.
    SetDetailCells(engine, engine.SectionLeft(), Columns(), BoxNone);
}

void Print(const BlockReport &report, ReportEngine &engine)
{
    const TraceScope trace(Trace(report, "Print"));
    // For each selected row, the customer is opened first and then the project by both keys.
    // KeepLines comes before PrintBlock, so its count covers the rule as well as the block.
    ForEachSelectedRow(Screen(report), [&](TSqlDataSet &row, int) {
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        Records().OpenCustomer(customerKey);
        Records().OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
        KeepLines(engine, report.breakLines);
        PrintBlock(engine, report.birds);
    });
}

void AfterPrint(const BlockReport &report, ReportEngine &)
{
    const TraceScope trace(Trace(report, "AfterPrint"));
    Records().Close();
}

TReportRoutines RoutinesOf(const BlockReport &report)
{
    // The lambdas keep a reference to report, which is safe only because Summary and Birds return
    // statics.
    return {.beforePrint = [&report](ReportEngine &engine) { BeforePrint(report, engine); },
        .printHeader = [&report](ReportEngine &engine) { PrintHeader(report, engine); },
        .print = [&report](ReportEngine &engine) { Print(report, engine); },
        .afterPrint = [&report](ReportEngine &engine) { AfterPrint(report, engine); }};
}

} // namespace

TReportRoutines ProjectSummaryReport()
{
    return RoutinesOf(Summary());
}

TReportRoutines ProjectMigratoryBirdReport()
{
    return RoutinesOf(Birds());
}
