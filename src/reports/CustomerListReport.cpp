// PLDReportModuleCustomerList: the Customer List.
#include "reports/CustomerListReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/AddressListBlock.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Inches from the section's left edge to the first column heading.
constexpr double Start = 0.25;
// The line count passed to KeepLines before each customer's address block.
constexpr int BreakLines = 4;

// The widths are in inches and add up to 7.625. The list is built once and reused by every page
// header.
const QList<TReportColumn> &Columns()
{
    static const QList<TReportColumn> columns {{QStringLiteral("Cust."), 0.625}, {QStringLiteral("Name"), 2.75},
        {QStringLiteral("Address"), 2.75}, {QStringLiteral("Phone"), 1.5}};
    return columns;
}

// One record set is shared by the print routine, which opens a customer per row, and afterPrint,
// which closes it.
TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

QString Phone(int which)
{
    // which = 0 gives the first user field whose identifier holds "PHONE" and 1 the second; these
    // are the entry's two phone columns.
    return UserFieldContaining(*DataModule_PLD->wwQuery_CUSTOMER_USER, QStringLiteral("CUSTOMER_USER_ID_KEY"),
        QStringLiteral("CUSTOMER_USER_VALUE_KEY"), QStringLiteral("PHONE"), which);
}

TAddressEntry CustomerEntry()
{
    const TSqlDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    // When no customer is open, an empty entry is printed in its place.
    if (customer.IsEmpty())
        return {};
    const auto text = [&](const char *column) { return RecordText(customer, QString::fromLatin1(column)); };
    // The name is written last name first, as in "Smith, Ann". The city line comes from CityLine,
    // and the entry ends with the two phones.
    return {text("CUSTOMER_KEY"),
        text("CUSTOMER_LAST_NAME_KEY") + QStringLiteral(", ") + text("CUSTOMER_FIRST_NAME_KEY"),
        text("CUSTOMER_P_ADDRESS1"), text("CUSTOMER_P_ADDRESS2"),
        CityLine(text("CUSTOMER_P_CITY"), text("CUSTOMER_P_STATE"), text("CUSTOMER_P_ZIP")), Phone(0), Phone(1)};
}

void RPTCustomerListBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleCustomerList.RPTCustomerListBeforePrint");
}

void RPTCustomerListPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCustomerList.RPTCustomerListPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

void RPTCustomerListPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCustomerList.RPTCustomerListPrint");
    ForEachSelectedRow(
        ReportScreen(Form_ReportCustomerList, QStringLiteral("Customer List")), [&](TSqlDataSet &row, int) {
            // The customer is opened first and its user fields after, because CustomerEntry reads
            // both: the customer query directly, and the user fields through Phone.
            Records().OpenCustomer(row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value());
            Records().OpenCustomerUserFields();
            KeepLines(report, BreakLines);
            PrintAddressBlock(report, CustomerEntry());
        });
}

void RPTCustomerListAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleCustomerList.RPTCustomerListAfterPrint");
    // Runs once, after all selected rows have printed.
    Records().Close();
}

} // namespace

TReportRoutines CustomerListReport()
{
    // No tableLines routine is given, unlike the Expense report.
    return {.beforePrint = RPTCustomerListBeforePrint,
        .printHeader = RPTCustomerListPrintHeader,
        .print = RPTCustomerListPrint,
        .afterPrint = RPTCustomerListAfterPrint};
}
