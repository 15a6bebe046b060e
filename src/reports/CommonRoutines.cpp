/*
 * Helpers for printed documents and report screens. They read the current rows of the data
 * module's business, customer and project queries into the shared address-line lists, look up a
 * customer's primary phone and a project's rate unit, and build a project summary. Those queries
 * must already be positioned on the wanted records. The file also handles grid selection and a
 * directory scan whose static state persists between calls, so "start" must come before "next".
 * The billing-table picker is built on that scan.
 */
#include "reports/CommonRoutines.h"

#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/ValueRoutines.h"
#include "platform/DataGrid.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Reads from whatever row the control-business query currently holds.
QString BusinessText(const QString &column)
{
    return DataModule_PLD->wwQuery_CONTROL_BUSINESS->FieldByName(column).AsString();
}

// Blank: nothing left within the column's width once blanks, tabs and NULs are trimmed.
bool BusinessBlank(const QString &column)
{
    // The width comes from the CONTROL_BUSINESS schema, so text beyond the column's width is
    // ignored.
    return TrimToWidth(BusinessText(column), ColumnWidth(QStringLiteral("CONTROL_BUSINESS"), column)).isEmpty();
}

QString CustomerText(const char *column)
{
    return DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QString::fromLatin1(column)).AsString();
}

// The customer block tests only the first characters of these lines.
bool CustomerBlank(const char *column, int testedWidth)
{
    return TrimToWidth(CustomerText(column), testedWidth).isEmpty();
}

QVariant CurrentValue(TDataSet &dataSet, const char *column)
{
    return dataSet.FieldByName(QString::fromLatin1(column)).Value();
}

// Takes the first CONTROL_MEASURE row, in list order, for the project's species and pose whose
// MEASURE_PER_RATE_FLAG is 1. Returns an empty string when no such row exists.
QString MeasureUnitForRate()
{
    TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    auto query = DataModule_PLD->CreateDynamicQuery();
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT FROM CONTROL_MEASURE "
                       "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY ")
            + ListOrderBy(QStringLiteral("CONTROL_MEASURE")),
        {{QStringLiteral("SPECIES_KEY"), CurrentValue(project, "SPECIES_KEY")},
            {QStringLiteral("POSE_KEY"), CurrentValue(project, "POSE_KEY")}});
    for (; !(*query)->Eof(); (*query)->Next())
        if ((*query)->FieldByName(QStringLiteral("MEASURE_PER_RATE_FLAG")).AsInteger() == 1)
            return (*query)->FieldByName(QStringLiteral("MEASURE_UNIT")).AsString().trimmed();
    return QString();
}

// folder always ends in "/"; next is the index of the next entry in found to return.
struct DirectoryScan
{
    QString folder;
    QStringList found;
    qsizetype next = 0;
};

// A single static scan, so starting a new scan discards any scan in progress.
DirectoryScan &Scan()
{
    static DirectoryScan scan;
    return scan;
}

} // namespace

// Name, first address line and the "City  State  Zip" line (joined by two spaces) are always
// added. The second address line and the country are added only when not blank.
void BuildBusinessAddress()
{
    PLD_TRACE("COMMONROUTINES.BuildBusinessAddress");
    BusinessAddressLines.clear();
    BusinessAddressLines << BusinessText(QStringLiteral("BUSINESS_NAME"));
    BusinessAddressLines << BusinessText(QStringLiteral("BUSINESS_ADDRESS1"));
    if (!BusinessBlank(QStringLiteral("BUSINESS_ADDRESS2")))
        BusinessAddressLines << BusinessText(QStringLiteral("BUSINESS_ADDRESS2"));
    BusinessAddressLines << BusinessText(QStringLiteral("BUSINESS_CITY")) + QStringLiteral("  ")
            + BusinessText(QStringLiteral("BUSINESS_STATE")) + QStringLiteral("  ")
            + BusinessText(QStringLiteral("BUSINESS_ZIP"));
    if (!BusinessBlank(QStringLiteral("BUSINESS_COUNTRY")))
        BusinessAddressLines << BusinessText(QStringLiteral("BUSINESS_COUNTRY"));
}

// Same layout as the business block, except only the first 30 characters of the second address
// line and 40 of the country are tested for blankness.
void BuildCustomerAddress()
{
    PLD_TRACE("COMMONROUTINES.BuildCustomerAddress");
    CustomerAddressLines.clear();
    CustomerAddressLines << CustomerText("CUSTOMER_FIRST_NAME_KEY") + QStringLiteral(" ")
            + CustomerText("CUSTOMER_LAST_NAME_KEY");
    CustomerAddressLines << CustomerText("CUSTOMER_P_ADDRESS1");
    if (!CustomerBlank("CUSTOMER_P_ADDRESS2", 30))
        CustomerAddressLines << CustomerText("CUSTOMER_P_ADDRESS2");
    CustomerAddressLines << CustomerText("CUSTOMER_P_CITY") + QStringLiteral("  ") + CustomerText("CUSTOMER_P_STATE")
            + QStringLiteral("  ") + CustomerText("CUSTOMER_P_ZIP");
    if (!CustomerBlank("CUSTOMER_P_COUNTRY", 40))
        CustomerAddressLines << CustomerText("CUSTOMER_P_COUNTRY");
}

// Scans the customer's user fields in identifier order and returns the value of the first whose
// uppercased identifier contains "PRIMARY PHONE", so "Primary Phone 2" also matches. Returns empty
// when none matches.
QString BuildCustomerPrimaryPhone()
{
    PLD_TRACE("COMMONROUTINES.BuildCustomerPrimaryPhone");
    auto query = DataModule_PLD->CreateDynamicQuery();
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER "
                       "WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_USER_ID_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), CurrentValue(*DataModule_PLD->wwQuery_CUSTOMER, "CUSTOMER_KEY")}});
    for (; !(*query)->Eof(); (*query)->Next()) {
        const QString identifier = (*query)->FieldByName(QStringLiteral("CUSTOMER_USER_ID_KEY")).AsString();
        if (identifier.toUpper().contains(u"PRIMARY PHONE"))
            return (*query)->FieldByName(QStringLiteral("CUSTOMER_USER_VALUE_KEY")).AsString();
    }
    return QString();
}

// Distance is rounded to four decimals and rate to two. When MeasureUnitForRate finds no unit,
// both unit places are empty.
QString GenerateDescriptionStr(double rate, double distance)
{
    PLD_TRACE("COMMONROUTINES.GenerateDescriptionStr");
    const QString unit = MeasureUnitForRate();
    return QStringLiteral("(") + NumberText(RoundByFormat(QStringLiteral("0.0000"), distance)) + QStringLiteral(" ")
        + unit + QStringLiteral(" @ ") + NumberText(RoundByFormat(QStringLiteral("0.00"), rate)) + QStringLiteral("/")
        + unit + QStringLiteral(")");
}

// Four rows of three cells. With a second address line, the city line moves to the fourth row;
// without one, the city is on the third row and the fourth row's first cell is empty.
QList<QStringList> ProjectSummaryBlock()
{
    PLD_TRACE("COMMONROUTINES.ProjectSummaryBlock");
    TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    const auto text = [&](const char *column) { return project.FieldByName(QString::fromLatin1(column)).AsString(); };
    const auto date
        = [&](const char *column) { return DateText(project.FieldByName(QString::fromLatin1(column)).AsDate()); };
    const QString city = CustomerText("CUSTOMER_P_CITY") + QStringLiteral("  ") + CustomerText("CUSTOMER_P_STATE")
        + QStringLiteral("  ") + CustomerText("CUSTOMER_P_ZIP");
    const QString address2 = CustomerText("CUSTOMER_P_ADDRESS2");
    const bool secondLine = !address2.trimmed().isEmpty();
    return {
        {CustomerText("CUSTOMER_LAST_NAME_KEY") + QStringLiteral(", ") + CustomerText("CUSTOMER_FIRST_NAME_KEY"),
            QStringLiteral(" Customer # : ") + CustomerText("CUSTOMER_KEY"), QStringLiteral(" ") + text("SPECIES_KEY")},
        {CustomerText("CUSTOMER_P_ADDRESS1"), QStringLiteral(" Project # : ") + text("PROJECT_KEY"),
            QStringLiteral(" Date Collected:  ") + date("PROJECT_DATE_COLLECTED")},
        {secondLine ? address2 : city, QStringLiteral(" License # : ") + text("PROJECT_HUNTING_LICENSE"),
            QStringLiteral(" Date In:  ") + date("PROJECT_DATE_IN")},
        {secondLine ? city : QString(), QStringLiteral(" Tag # : ") + text("PROJECT_HUNTING_TAG"),
            QStringLiteral(" Date Out:  ") + date("PROJECT_DATE_OUT")},
    };
}

// Any selected bookmark counts. With none, the user is warned and false is returned.
bool TestwwDBGridSelection(TDataGrid *grid)
{
    PLD_TRACE("COMMONROUTINES.TestwwDBGridSelection");
    if (!grid->SelectedBookmarks().isEmpty())
        return true;
    ShowWarning(NoRowsSelectedMessage);
    return false;
}

// toggle 0 selects every row and sets toggle to 1; any other value clears the selection and sets
// it to 0.
void SetwwDBGridToggle(TDataGrid *grid, int &toggle)
{
    PLD_TRACE("COMMONROUTINES.SetwwDBGridToggle");
    grid->setFocus();
    if (toggle == 0) {
        // Every row, also those the grid has not fetched yet.
        if (TDataSet *dataSet = grid->DataSet(); dataSet && dataSet->Active())
            while (grid->model()->canFetchMore(QModelIndex()))
                grid->model()->fetchMore(QModelIndex());
        grid->selectAll();
        toggle = 1;
    } else {
        grid->clearSelection();
        toggle = 0;
    }
    grid->viewport()->update();
}

// "start" resets the scan to the given folder and pattern, including hidden and system files; any
// other command continues it, and folder and pattern are then ignored. Each call returns one full
// path. The call after the last entry returns empty and clears the scan.
QString DirectoryScanForFile(const QString &command, const QString &folder, const QString &pattern)
{
    PLD_TRACE("COMMONROUTINES.DirectoryScanForFile");
    DirectoryScan &scan = Scan();
    if (command == u"start") {
        scan.folder = folder.endsWith(u'/') ? folder : folder + u'/';
        scan.found = QDir(scan.folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
        scan.next = 0;
    }
    if (scan.next >= scan.found.size()) {
        scan = DirectoryScan(); // closed
        return QString();
    }
    const QString name = scan.found.at(scan.next++);
    return name.contains(scan.folder) ? name : scan.folder + name;
}

// Lists deposit-request tables first, then invoice tables. Each name is uppercased with ".TXT" cut
// off, so "INVBIL-20261217-183005.TXT" is added as "INVBIL-20261217-183005".
void PopulateDistributionComboBox(QComboBox *comboBox)
{
    PLD_TRACE("COMMONROUTINES.PopulateDistributionComboBox");
    for (const QString &prefix : {QStringLiteral("DEPREQ"), QStringLiteral("INVBIL")}) {
        QString file = DirectoryScanForFile(QStringLiteral("start"), ProgramDataPath, prefix + QStringLiteral("*.TXT"));
        for (; !file.isEmpty(); file = DirectoryScanForFile(QStringLiteral("next"))) {
            const QString name = QFileInfo(file).fileName().toUpper();
            comboBox->addItem(name.left(name.indexOf(QStringLiteral(".TXT"))));
            // Lets the window keep handling events while a long list fills.
            QCoreApplication::processEvents();
        }
    }
}
