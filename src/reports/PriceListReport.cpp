// PLDReportModulePriceList: the Price List.
#include "reports/PriceListReport.h"

#include "data/DataModule.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Offset in inches from the section's left edge to the first column; the header adds it to
// SectionLeft().
constexpr double Start = 0.25;
// A row is printed only when at least this many lines are left on the page; otherwise KeepLines
// starts a new page first.
constexpr int BreakLines = 4;

// Built once, on first use. The widths add up to 7 inches from Start, with the rate right-aligned
// and the two text columns left-aligned.
const QList<TReportColumn> &Columns()
{
    static const QList<TReportColumn> columns {{QStringLiteral("Species"), 2.75}, {QStringLiteral("Pose"), 2.75},
        {QStringLiteral("Rate"), 1.5, ReportAlign::Right}};
    return columns;
}

// One records object is shared by the print callbacks. Each row reopens it, and the after-print
// step closes it.
TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

// The first measure of the open pose that carries the per-rate flag, if any.
bool FindRateMeasure(QString *unit)
{
    // Walks the measures from the first row, so it moves the dataset's cursor. It stops at the
    // first row whose flag is 1 and leaves `unit` untouched when none matches.
    TSqlDataSet &measures = *DataModule_PLD->wwQuery_CONTROL_MEASURE;
    for (measures.First(); !measures.Eof(); measures.Next())
        if (measures.FieldByName(QStringLiteral("MEASURE_PER_RATE_FLAG")).AsInteger() == 1) {
            *unit = measures.FieldByName(QStringLiteral("MEASURE_UNIT")).AsString().trimmed();
            return true;
        }
    return false;
}

QString RateCell()
{
    const TSqlDataSet &pose = *DataModule_PLD->wwQuery_CONTROL_POSE;
    // An empty pose dataset gives an empty rate cell, matching the empty species and pose cells
    // from RecordText.
    if (pose.IsEmpty())
        return QString();
    QString unit;
    const bool hasRateMeasure = FindRateMeasure(&unit);
    return PriceListRateText(pose.FieldByName(QStringLiteral("POSE_RATE")).AsFloat(),
        pose.FieldByName(QStringLiteral("POSE_PER_UNIT_FLAG")).AsInteger() == 1, unit, hasRateMeasure);
}

void RPTPriceListBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModulePriceList.RPTPriceListBeforePrint");
}

void RPTPriceListPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModulePriceList.RPTPriceListPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

// For each row selected on the price list screen, the pose and its measures are opened by species
// and pose key. The line is then printed from the pose dataset, not from the screen row.
// ReportScreen throws when the screen is not open.
void RPTPriceListPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModulePriceList.RPTPriceListPrint");
    const TSqlDataSet &pose = *DataModule_PLD->wwQuery_CONTROL_POSE;
    ForEachSelectedRow(ReportScreen(Form_ReportPriceList, QStringLiteral("Price List")), [&](TSqlDataSet &row, int) {
        const QVariant species = row.FieldByName(QStringLiteral("SPECIES_KEY")).Value();
        const QVariant poseKey = row.FieldByName(QStringLiteral("POSE_KEY")).Value();
        Records().OpenPosePrice(species, poseKey);
        Records().OpenPoseMeasures(species, poseKey);
        // The space check comes before the line, so a break never splits the row from the space it
        // needs.
        KeepLines(report, BreakLines);
        PrintDetailLine(report,
            {RecordText(pose, QStringLiteral("SPECIES_KEY")), RecordText(pose, QStringLiteral("POSE_KEY")),
                RateCell()});
    });
}

void RPTPriceListAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModulePriceList.RPTPriceListAfterPrint");
    // Runs once after all rows, releasing the datasets opened per row.
    Records().Close();
}

} // namespace

// Example: rate 12.5, per unit, with a measure whose unit is "kg", gives FormatMoney(12.5) + " /
// kg". The same rate not per unit gives the money text alone.
QString PriceListRateText(double rate, bool perUnit, const QString &rateUnit, bool hasRateMeasure)
{
    const QString amount = FormatMoney(rate);
    if (!perUnit)
        return amount;
    return amount + (hasRateMeasure ? QStringLiteral(" / ") + rateUnit : QStringLiteral(" / Unit"));
}

TReportRoutines PriceListReport()
{
    // These are the engine callbacks. The header sets the table top and headings, and print emits
    // one line per selected row.
    return {.beforePrint = RPTPriceListBeforePrint,
        .printHeader = RPTPriceListPrintHeader,
        .print = RPTPriceListPrint,
        .afterPrint = RPTPriceListAfterPrint};
}
