// PLDReportModuleVendorList: the Vendor List.
#include "reports/VendorListReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/AddressListBlock.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

constexpr double Start = 0.25;
constexpr int BreakLines = 4;

// Four columns, 7.625 inches in all.
const QList<TReportColumn> &Columns()
{
    static const QList<TReportColumn> columns {{QStringLiteral("Vend."), 0.625}, {QStringLiteral("Name"), 2.75},
        {QStringLiteral("Address"), 2.75}, {QStringLiteral("Phone/Fax"), 1.5}};
    return columns;
}

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

QString Contact(const char *word)
{
    // Searches the open vendor's user fields, passing the field-name column, the value column and
    // the word to look for.
    return UserFieldContaining(*DataModule_PLD->wwQuery_VENDOR_USER, QStringLiteral("VENDOR_USER_ID_KEY"),
        QStringLiteral("VENDOR_USER_VALUE_KEY"), QString::fromLatin1(word));
}

TAddressEntry VendorEntry()
{
    const TSqlDataSet &vendor = *DataModule_PLD->wwQuery_VENDOR;
    // With no vendor record, an empty entry is returned instead of reading fields from an empty
    // query.
    if (vendor.IsEmpty())
        return {};
    const auto text = [&](const char *column) { return RecordText(vendor, QString::fromLatin1(column)); };
    // The entry's order is key, name, two address lines, the city, state and zip joined by
    // CityLine, then phone and fax.
    return {text("VENDOR_KEY"), text("VENDOR_NAME_KEY"), text("VENDOR_ADDRESS1"), text("VENDOR_ADDRESS2"),
        CityLine(text("VENDOR_CITY"), text("VENDOR_STATE"), text("VENDOR_ZIP")), Contact("PHONE"), Contact("FAX")};
}

void RPTVendorListBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleVendorList.RPTVendorListBeforePrint");
}

void RPTVendorListPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleVendorList.RPTVendorListPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

void RPTVendorListPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleVendorList.RPTVendorListPrint");
    ForEachSelectedRow(ReportScreen(Form_ReportVendorList, QStringLiteral("Vendor List")), [&](TSqlDataSet &row, int) {
        Records().OpenVendor(row.FieldByName(QStringLiteral("VENDOR_KEY")).Value());
        // The user fields are reopened after the vendor for every row; OpenVendorUserFields takes
        // no key, so it must follow OpenVendor.
        Records().OpenVendorUserFields();
        // KeepLines is called with BreakLines before each address block.
        KeepLines(report, BreakLines);
        PrintAddressBlock(report, VendorEntry());
    });
}

void RPTVendorListAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleVendorList.RPTVendorListAfterPrint");
    // The static records stay open from row to row until here.
    Records().Close();
}

} // namespace

TReportRoutines VendorListReport()
{
    return {.beforePrint = RPTVendorListBeforePrint,
        .printHeader = RPTVendorListPrintHeader,
        .print = RPTVendorListPrint,
        .afterPrint = RPTVendorListAfterPrint};
}
