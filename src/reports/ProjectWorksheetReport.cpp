// PLDReportModuleProjectWorksheet: the Project Worksheet.
#include "reports/ProjectWorksheetReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMemo.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

const QString Arial = QStringLiteral("Arial");
// Text starts half an inch right of the section's left edge; bands start at the same place.
constexpr double Indent = 0.5;
// Contacts print 5 inches from the section's left edge, beside the address.
constexpr double RightColumn = 5;
constexpr double BandWidth = 7;
// The customer block always prints five rows. Any address or contact lines past the fifth are not
// printed, and missing ones leave blank rows.
constexpr int AddressLines = 5;

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

QString ProjectDate(const char *column)
{
    return DateCell(*DataModule_PLD->wwQuery_PROJECT, QString::fromLatin1(column));
}

double Left(const ReportEngine &report)
{
    return report.SectionLeft() + Indent;
}

// A project's lists may run past the page: the next line then starts a new page below
// the common header, in the font it was to be printed in.
void MakeRoom(ReportEngine &report)
{
    // Does nothing while at least one line is left. Otherwise the font is saved before NewPage and
    // set again after MoveToTableTop, so the pending line keeps its family, size, bold and colour.
    if (report.LinesLeft() >= 1)
        return;
    const ReportFont font = report.Font();
    report.NewPage();
    MoveToTableTop(report);
    report.SetFont(font.family, font.size);
    report.SetBold(font.bold);
    report.SetFontColor(font.colour);
}

void Line(ReportEngine &report, const QString &text)
{
    // Every printed line goes through MakeRoom first, so page breaks fall only between lines.
    MakeRoom(report);
    report.PrintLeft(text, Left(report));
    report.NewLine();
}

void Band(ReportEngine &report, const QString &title)
{
    MakeRoom(report);
    // Clears earlier tabs so that PrintTab uses only the boxed, centred 7-inch band set here.
    report.ClearTabs();
    report.SetTab(Left(report), ReportAlign::Center, BandWidth, 0, BoxAll);
    report.SetBold(true);
    const QColor colour = report.FontColor();
    report.SetFontColor(ReportNavy);
    report.PrintTab(title);
    // The previous colour is restored, but bold is simply switched off, not restored.
    report.SetFontColor(colour);
    report.SetBold(false);
    report.NewLine();
}

void TealLine(ReportEngine &report, const QString &text)
{
    const QColor colour = report.FontColor();
    report.SetFontColor(ReportTeal);
    Line(report, text);
    report.SetFontColor(colour);
}

QStringList NameAndAddress()
{
    // Name as "First Last". Address2 and country are added only when non-empty, so the list runs
    // from three to five lines.
    QStringList lines {
        CustomerRecordText("CUSTOMER_FIRST_NAME_KEY") + QLatin1Char(' ') + CustomerRecordText("CUSTOMER_LAST_NAME_KEY"),
        CustomerRecordText("CUSTOMER_P_ADDRESS1")};
    if (!CustomerRecordText("CUSTOMER_P_ADDRESS2").isEmpty())
        lines << CustomerRecordText("CUSTOMER_P_ADDRESS2");
    lines << CustomerRecordText("CUSTOMER_P_CITY") + QStringLiteral("  ") + CustomerRecordText("CUSTOMER_P_STATE")
            + QStringLiteral("  ") + CustomerRecordText("CUSTOMER_P_ZIP");
    if (!CustomerRecordText("CUSTOMER_P_COUNTRY").isEmpty())
        lines << CustomerRecordText("CUSTOMER_P_COUNTRY");
    return lines;
}

// The customer's user fields that name a phone, fax or mail address and hold something.
QStringList Contacts()
{
    QStringList contacts;
    TSqlDataSet &fields = *DataModule_PLD->wwQuery_CUSTOMER_USER;
    for (fields.First(); !fields.Eof(); fields.Next()) {
        const QString id = fields.FieldByName(QStringLiteral("CUSTOMER_USER_ID_KEY")).AsString();
        const QString value = fields.FieldByName(QStringLiteral("CUSTOMER_USER_VALUE_KEY")).AsString();
        const QString upper = id.toUpper();
        // The match ignores case, so ids such as "Home Phone" or "E-Mail" qualify. Entries whose
        // value is only spaces are skipped.
        const bool contact = upper.contains(u"PHONE") || upper.contains(u"FAX") || upper.contains(u"MAIL");
        if (contact && !value.trimmed().isEmpty())
            contacts << id + QStringLiteral(": ") + value;
    }
    return contacts;
}

void PrintCustomer(ReportEngine &report)
{
    Band(report, QStringLiteral("Customer Information"));
    TealLine(report, QStringLiteral("Customer ") + CustomerRecordText("CUSTOMER_KEY"));
    // An empty customer query leaves the left side blank, but contacts are still read and printed.
    const QStringList left = DataModule_PLD->wwQuery_CUSTOMER->IsEmpty() ? QStringList() : NameAndAddress();
    const QStringList right = Contacts();
    for (int i = 0; i < AddressLines; ++i) {
        MakeRoom(report);
        if (i < left.size())
            report.PrintLeft(left.at(i), Left(report));
        if (i < right.size())
            report.PrintLeft(right.at(i), report.SectionLeft() + RightColumn);
        report.NewLine();
    }
    // A blank line separates the customer block from the project band.
    report.NewLine();
}

void PrintProject(ReportEngine &report)
{
    Band(report, QStringLiteral("Project Information"));
    TealLine(report, QStringLiteral("Project ") + ProjectRecordText("PROJECT_KEY"));
    Line(report,
        ProjectRecordText("SPECIES_KEY") + QStringLiteral("     ") + ProjectRecordText("POSE_KEY")
            + QStringLiteral("     ") + ProjectRecordText("ACTION_KEY"));
    // The band, project number and species line use the caller's 12-point font; the remaining
    // project lines drop to 10-point Arial.
    report.SetFont(Arial, 10);
    Line(report,
        QStringLiteral("License#: ") + ProjectRecordText("PROJECT_HUNTING_LICENSE") + QStringLiteral("  Tag#: ")
            + ProjectRecordText("PROJECT_HUNTING_TAG") + QStringLiteral("  Location Collected: ")
            + ProjectRecordText("PROJECT_LOCATION_COLLECTED"));
    Line(report,
        QStringLiteral("Date Collected: ") + ProjectDate("PROJECT_DATE_COLLECTED") + QStringLiteral("  Date In: ")
            + ProjectDate("PROJECT_DATE_IN") + QStringLiteral("  Date Estimate: ") + ProjectDate("EXPAND_DATE1"));
    Line(report,
        QStringLiteral("Date Finish: ") + ProjectDate("PROJECT_DATE_FINISH") + QStringLiteral("  Date Out: ")
            + ProjectDate("PROJECT_DATE_OUT"));
    // The font stays at 10 points here; PrintLists sets 12 again.
    report.NewLine();
}

// A caption in bold, its lines, an empty line.
void PrintList(ReportEngine &report, const QString &caption, const QStringList &lines)
{
    report.SetBold(true);
    // The caption is printed even when the list has no lines, followed by the trailing blank line.
    Line(report, caption);
    report.SetBold(false);
    for (const QString &line : lines)
        Line(report, line);
    report.NewLine();
}

// Each row of an open list as its columns joined by `separator`; rows whose `skipEmpty`
// column is blank are left out.
QStringList ListLines(
    TSqlDataSet &list, const QStringList &columns, const QString &separator, const QString &skipEmpty = QString())
{
    QStringList lines;
    for (list.First(); !list.Eof(); list.Next()) {
        // An empty skipEmpty turns filtering off. Otherwise a row is dropped when that column
        // holds only spaces.
        if (!skipEmpty.isEmpty() && list.FieldByName(skipEmpty).AsString().trimmed().isEmpty())
            continue;
        QStringList values;
        for (const QString &column : columns)
            values << list.FieldByName(column).AsString();
        lines << values.join(separator);
    }
    return lines;
}

void PrintLists(ReportEngine &report)
{
    report.SetFont(Arial, 12);
    const QString twoSpaces = QStringLiteral("  ");
    PrintList(report, QStringLiteral("Material:"),
        ListLines(*DataModule_PLD->wwQuery_PROJECT_MATERIAL,
            {QStringLiteral("MATERIAL_KEY"), QStringLiteral("PROJECT_MATERIAL_QUANTITY"),
                QStringLiteral("PROJECT_MATERIAL_PART")},
            twoSpaces));
    PrintList(report, QStringLiteral("Measure:"),
        ListLines(*DataModule_PLD->wwQuery_PROJECT_MEASURE,
            {QStringLiteral("MEASURE_KEY"), QStringLiteral("PROJECT_MEASURE_VALUE"),
                QStringLiteral("PROJECT_MEASURE_UNIT")},
            twoSpaces));
    PrintList(report, QStringLiteral("Line Items:"),
        ListLines(*DataModule_PLD->wwQuery_PROJECT_LINE_ITEM, {QStringLiteral("LINE_ITEM_KEY")}, QString()));
    // User fields whose value is blank are left out, but blank ids are kept.
    PrintList(report, QStringLiteral("Project User Fields:"),
        ListLines(*DataModule_PLD->wwQuery_PROJECT_USER,
            {QStringLiteral("PROJECT_USER_ID_KEY"), QStringLiteral("PROJECT_USER_VALUE_KEY")}, QStringLiteral(": "),
            QStringLiteral("PROJECT_USER_VALUE_KEY")));
}

void PrintNotes(ReportEngine &report)
{
    report.SetBold(true);
    Line(report, QStringLiteral("Project Notes:"));
    report.SetBold(false);
    const QString notes = ProjectRecordText("PROJECT_MISCELLANIOUS_BLOB");
    // The caption is printed before this check, so a project without notes still shows "Project
    // Notes:".
    if (notes.trimmed().isEmpty())
        return;
    ReportMemo memo(notes, report.Font());
    // PrintMemo returns false while text is left over. Each pass then starts a new page below the
    // common header and continues the same memo.
    while (!report.PrintMemo(memo, Left(report), report.SectionRight())) {
        report.NewPage();
        MoveToTableTop(report);
    }
}

void OpenRecords(TSqlDataSet &row)
{
    const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
    TReportRecords &records = Records();
    // Opens the customer and its user fields, then the project by both keys, then the project's
    // four lists. PrintWorksheet then reads all of them through the DataModule queries.
    records.OpenCustomer(customerKey);
    records.OpenCustomerUserFields();
    records.OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
    records.OpenProjectMaterials();
    records.OpenProjectMeasures();
    records.OpenProjectLineItems();
    records.OpenProjectUserFields();
}

void PrintWorksheet(ReportEngine &report)
{
    MoveToTableTop(report);
    report.SetFont(Arial, 12);
    PrintCustomer(report);
    PrintProject(report);
    PrintLists(report);
    PrintNotes(report);
    // Resets the font to 12 points after the notes, so the next project starts from the same font.
    report.SetFont(Arial, 12);
    report.NewLine();
}

void RPTProjectWorksheetBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleProjectWorksheet.RPTProjectWorksheetBeforePrint");
}

void RPTProjectWorksheetPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectWorksheet.RPTProjectWorksheetPrint");
    TForm_ReportSelection &screen = ReportScreen(Form_ReportProjectWorksheet, QStringLiteral("Project Worksheet"));
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int index) {
        // index counts from zero, so only projects after the first start on a new page.
        if (index > 0)
            report.NewPage();
        OpenRecords(row);
        PrintWorksheet(report);
    });
}

void RPTProjectWorksheetAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleProjectWorksheet.RPTProjectWorksheetAfterPrint");
    Records().Close();
}

} // namespace

TReportRoutines ProjectWorksheetReport()
{
    // No printHeader routine is given, so pages carry only the common header.
    return {.beforePrint = RPTProjectWorksheetBeforePrint,
        .print = RPTProjectWorksheetPrint,
        .afterPrint = RPTProjectWorksheetAfterPrint};
}
