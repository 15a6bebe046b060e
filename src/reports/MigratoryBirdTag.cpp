/*
 * Prints one migratory-bird tag for the customer and project that the data module's queries are
 * positioned on. The tag sits on a sheet of two columns and five rows of 4.25 by 2 inch tags. Both
 * queries are checked before anything is drawn, so a closed or empty query raises EPelidor instead
 * of printing a partial tag. The name and address come from the mailing-label lines of the current
 * customer.
 */
#include "reports/MigratoryBirdTag.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "platform/report/ReportEngine.h"
#include "reports/MailingLabel.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QDate>

namespace {

constexpr double TagWidth = 4.25;
constexpr double TagHeight = 2.0;

QString Value(TDataSet &dataSet, const char *column)
{
    return dataSet.FieldByName(QString::fromLatin1(column)).AsString().trimmed();
}

QString DateValue(TDataSet &dataSet, const char *column)
{
    const TField &field = dataSet.FieldByName(QString::fromLatin1(column));
    return field.IsNull() ? QString() : DateText(field.AsDate());
}

// Raises unless the query is open and has a record. The customer check's result is unused; it only
// guards CustomerLabelLines.
TDataSet &CurrentRow(TDataSet *dataSet)
{
    if (!dataSet->Active() || dataSet->IsEmpty())
        throw EPelidor(QStringLiteral("There is no project to print a tag for."));
    return *dataSet;
}

void RPTMigratoryBirdTagPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleMailingLabel.RPTMigratoryBirdTagPrint");
    CurrentRow(DataModule_PLD->wwQuery_CUSTOMER);
    TDataSet &project = CurrentRow(DataModule_PLD->wwQuery_PROJECT);
    // Values outside 1..10 are clamped. Position 7 gives row (7+1)/2 = 4 and column 1; position 8
    // gives row 4 and column 2. Both put the origin's y at 3 × 2 + 0.625 = 6.625 inches.
    const int position = std::clamp(MigratoryTagPosition, 1, 10);
    const int row = (position + 1) / 2;
    const int column = position % 2 == 1 ? 1 : 2;
    report.SetOrigin((column - 1) * TagWidth + report.LeftWaste() + 0.15, (row - 1) * TagHeight + 0.5 + 0.125);
    report.Home();
    report.SetFont(QStringLiteral("Arial"), 12);
    report.SetBold(true);
    report.Print(QStringLiteral("      FEDERAL MIGRATORY BIRD TAG"));
    report.SetBold(false);
    report.NewLine();
    report.SetFont(QStringLiteral("Arial"), 8);
    report.Println(QStringLiteral("customer #: ") + Value(project, "CUSTOMER_KEY")
        + QStringLiteral("       project #: ") + Value(project, "PROJECT_KEY") + QStringLiteral("       print date: ")
        + DateText(ProgramToday()));
    for (const QString &line : CustomerLabelLines())
        report.Println(line);
    report.NewLine();
    report.Println(QStringLiteral("species: ") + Value(project, "SPECIES_KEY"));
    report.Println(QStringLiteral("date collected: ") + DateValue(project, "PROJECT_DATE_COLLECTED")
        + QStringLiteral("           location: ") + Value(project, "PROJECT_LOCATION_COLLECTED"));
    report.NewLine();
    report.Print(QStringLiteral("customer signature: "));
    report.SetUnderline(true);
    // Ninety underlined spaces draw the signature line.
    report.Print(QString(90, QLatin1Char(' ')));
    report.SetUnderline(false);
}

} // namespace

TReportRoutines MigratoryBirdTagReport()
{
    return {.print = RPTMigratoryBirdTagPrint};
}
