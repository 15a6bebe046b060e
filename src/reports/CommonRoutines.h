#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class TDataGrid;

// Routines several reports and report screens share (traced as "COMMONROUTINES.<name>").

// Rebuilds BusinessAddressLines from the open business record (wwQuery_CONTROL_BUSINESS):
// name; address line 1; line 2 unless blank; city, state and zip joined by two spaces;
// country unless blank.
void BuildBusinessAddress();

// Rebuilds CustomerAddressLines from the data module's current customer: "first last";
// primary address line 1 (always, even empty); line 2 unless blank; city, state and zip
// joined by two spaces; country unless blank.
void BuildCustomerAddress();

// The value of the current customer's first user field (in identifier order) whose
// identifier, upper-cased, contains "PRIMARY PHONE"; empty when there is none.
QString BuildCustomerPrimaryPhone();

// The measure description of the current project's per-unit price, shaped like
// "(24.5 inch @ 12.5/inch)": the distance to four decimals and the rate to two, each
// written without trailing zeros, and the unit of the first measure of the project's
// species and pose that carries the per-rate flag (empty when none does).
QString GenerateDescriptionStr(double rate, double distance);

// The project summary block of the open customer and project (wwQuery_CUSTOMER,
// wwQuery_PROJECT): four lines of three cells. The name, address line 1, then line 2 (or
// the city line when line 2 is blank) and the city line after a line 2; the customer,
// project, licence and tag numbers; the species and the dates collected, in and out.
QList<QStringList> ProjectSummaryBlock();

// True when the grid has a selected row; otherwise warns "No rows selected for output.".
bool TestwwDBGridSelection(TDataGrid *grid);
inline const QString NoRowsSelectedMessage = QStringLiteral("No rows selected for output.");

// The "All" button of the report screens: toggle 0 selects every row and becomes 1,
// toggle 1 clears the selection and becomes 0.
void SetwwDBGridToggle(TDataGrid *grid, int &toggle);

// Appends the names of the saved billing tables of the data folder to the combo box:
// every "DEPREQ..." table, then every "INVBIL..." table, upper case, without ".TXT".
void PopulateDistributionComboBox(QComboBox *comboBox);

// A directory scan one file at a time: the call with command "start" remembers the
// folder and returns the first file matching the pattern there, every other call the
// next one; the result is a full path, and empty when there are no more (the scan is
// then closed).
QString DirectoryScanForFile(
    const QString &command, const QString &folder = QString(), const QString &pattern = QString());
