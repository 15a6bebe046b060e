// PLDReportModuleMailingLabel: mailing labels (8106).
#include "reports/MailingLabel.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Thirty labels per sheet. NextLabelPosition wraps after column 2 and after row 9.
constexpr int SheetRows = 10;
constexpr int SheetColumns = 3;
constexpr double LabelWidth = 2.8; // inches from one column of labels to the next
constexpr double LabelHeight = 1.0;
constexpr double SheetLeft = 0.15; // beside the left margin
constexpr double SheetTop = 0.5;

// Where this run starts, taken from the screen when the run begins.
TLabelPosition StartPosition;

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

// Trimmed text of a column on the customer query's current record, so the query must already sit
// on the wanted customer.
QString CustomerValue(const char *column)
{
    return DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QString::fromLatin1(column)).AsString().trimmed();
}

void RPTMailingLabelBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleMailingLabel.RPTMailingLabelBeforePrint");
    // Reset first, so a run without the screen starts at row 0, column 0 instead of at the
    // previous run's position.
    StartPosition = {};
    if (Form_ReportMailingLabel)
        StartPosition = {Form_ReportMailingLabel->LabelStartRow, Form_ReportMailingLabel->LabelStartColumn};
}

void PrintLabel(ReportEngine &report, TLabelPosition at)
{
    report.SetFont(QStringLiteral("Arial"), 12);
    // Moves the origin to the label's top-left corner. Row 2, column 1 gives x = 1 × 2.8 + 0.15 =
    // 2.95 and y = 2 × 1.0 + 0.5 = 2.5 inches. Home then starts the text there.
    report.SetOrigin(at.column * LabelWidth + SheetLeft, at.row * LabelHeight + SheetTop);
    report.Home();
    for (const QString &line : CustomerLabelLines())
        report.Println(line);
}

void RPTMailingLabelPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleMailingLabel.RPTMailingLabelPrint");
    // Without the screen there is no selection to walk, so nothing prints.
    if (!Form_ReportMailingLabel)
        return;
    TLabelPosition at = StartPosition;
    ForEachSelectedRow(*Form_ReportMailingLabel, [&](TSqlDataSet &row, int index) {
        // The first label goes at the start position itself. Each later one advances first, and a
        // wrap past the sheet's last label starts a new page before the label prints.
        if (index > 0) {
            bool newSheet = false;
            at = NextLabelPosition(at, &newSheet);
            if (newSheet)
                report.NewPage();
        }
        Records().OpenCustomer(row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value());
        PrintLabel(report, at);
    });
}

void RPTMailingLabelAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleMailingLabel.RPTMailingLabelAfterPrint");
    Records().Close();
}

} // namespace

TReportRoutines MailingLabelReport()
{
    return {.beforePrint = RPTMailingLabelBeforePrint,
        .print = RPTMailingLabelPrint,
        .afterPrint = RPTMailingLabelAfterPrint};
}

// (4,2) gives (5,0). (9,2) pushes column to 3, which is past the end, so column becomes 0. Row
// then becomes 10, also past the end, so it becomes 0 and newSheet is set.
TLabelPosition NextLabelPosition(TLabelPosition at, bool *newSheet)
{
    // newSheet may be null when the caller only wants the position, so every write is guarded.
    if (newSheet)
        *newSheet = false;
    if (++at.column < SheetColumns)
        return at;
    at.column = 0;
    if (++at.row < SheetRows)
        return at;
    at.row = 0;
    if (newSheet)
        *newSheet = true;
    return at;
}

QStringList MailingLabelLines(const QString &first, const QString &last, const QString &address1,
    const QString &address2, const QString &city, const QString &state, const QString &zip, const QString &country)
{
    QStringList lines {first + QLatin1Char(' ') + last, address1};
    if (!address2.trimmed().isEmpty())
        lines << address2;
    QString place = city;
    if (!state.isEmpty())
        place += QStringLiteral("  ") + state + QStringLiteral("  ") + zip;
    else if (!country.isEmpty())
        place += QStringLiteral("  ") + country;
    lines << place;
    return lines;
}

QStringList CustomerLabelLines()
{
    return MailingLabelLines(CustomerValue("CUSTOMER_FIRST_NAME_KEY"), CustomerValue("CUSTOMER_LAST_NAME_KEY"),
        CustomerValue("CUSTOMER_P_ADDRESS1"), CustomerValue("CUSTOMER_P_ADDRESS2"), CustomerValue("CUSTOMER_P_CITY"),
        CustomerValue("CUSTOMER_P_STATE"), CustomerValue("CUSTOMER_P_ZIP"), CustomerValue("CUSTOMER_P_COUNTRY"));
}
