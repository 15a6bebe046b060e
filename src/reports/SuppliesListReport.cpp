// PLDReportModuleSuppliesList: the Supplies List.
#include "reports/SuppliesListReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// The heading table is laid out from this offset inside the section's left edge.
constexpr double Start = 0.25;
constexpr int BreakLines = 2;

// Four columns, 7.5 inches in all. The detail cells below are built in this same order.
const QList<TReportColumn> &Columns()
{
    static const QList<TReportColumn> columns {{QStringLiteral("Vendor"), 2.75}, {QStringLiteral("Part"), 1.5},
        {QStringLiteral("Part Description"), 2.5}, {QStringLiteral("Quantity"), 0.75}};
    return columns;
}

// A single instance kept for the whole program. After-print closes what the rows opened.
TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

void RPTSuppliesListBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleSuppliesList.RPTSuppliesListBeforePrint");
}

void RPTSuppliesListPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleSuppliesList.RPTSuppliesListPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

void RPTSuppliesListPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleSuppliesList.RPTSuppliesListPrint");
    // References to the shared vendor and supply queries are taken once. The Open calls in the
    // loop move those queries to each row's records, which RecordText then reads.
    const TSqlDataSet &vendor = *DataModule_PLD->wwQuery_VENDOR;
    const TSqlDataSet &supply = *DataModule_PLD->wwQuery_SUPPLIES;
    ForEachSelectedRow(
        ReportScreen(Form_ReportSuppliesList, QStringLiteral("Supplies List")), [&](TSqlDataSet &row, int) {
            const QVariant vendorKey = row.FieldByName(QStringLiteral("VENDOR_KEY")).Value();
            // The vendor is opened first, and its key is reused for the supply, which is looked up
            // by vendor key and part key together.
            Records().OpenVendor(vendorKey);
            Records().OpenSupply(vendorKey, row.FieldByName(QStringLiteral("PART_KEY")).Value());
            // KeepLines is called with BreakLines before every detail line.
            KeepLines(report, BreakLines);
            PrintDetailLine(report,
                {RecordText(vendor, QStringLiteral("VENDOR_NAME_KEY")), RecordText(supply, QStringLiteral("PART_KEY")),
                    RecordText(supply, QStringLiteral("SUPPLY_PART_DESCRIPTION")),
                    RecordText(supply, QStringLiteral("SUPPLY_QUANTITY"))});
        });
}

void RPTSuppliesListAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleSuppliesList.RPTSuppliesListAfterPrint");
    // Closes the records that the rows opened.
    Records().Close();
}

} // namespace

TReportRoutines SuppliesListReport()
{
    return {.beforePrint = RPTSuppliesListBeforePrint,
        .printHeader = RPTSuppliesListPrintHeader,
        .print = RPTSuppliesListPrint,
        .afterPrint = RPTSuppliesListAfterPrint};
}
