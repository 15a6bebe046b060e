#pragma once

#include <QString>

class TDataSet;

// The data module's routines that dress one field of an open dataset for its grid and
// edit boxes. Each is traced under the module's name ("TDataModule_PLD.wwQueryDisplayName")
// and raises EDatabaseError when the dataset has no field of that name.
//
// The wwTable… twins do the same for the fields of a text table; they exist apart so
// the trace tells which kind of dataset was being dressed.

void wwQueryDisplayName(TDataSet &query, const QString &column, const QString &label);
void wwQueryDisplayWidth(TDataSet &query, const QString &column, int width);
// Shows the number with exactly `decimals` decimals (see NumericDisplayFormat).
void wwQueryDisplayNumericFormat(TDataSet &query, const QString &column, int decimals);
// The permitted range of a number: a value outside it is refused when it is set, and the
// field keeps the value it had. The maximum is set first, then the minimum.
void wwQuerySetNumericLimits(TDataSet &query, const QString &column, double minimum, double maximum);

void wwTableDisplayName(TDataSet &table, const QString &column, const QString &label);
void wwTableDisplayWidth(TDataSet &table, const QString &column, int width);
void wwTableDisplayNumericFormat(TDataSet &table, const QString &column, int decimals);

// The display format for a number with that many decimals: "0.00" for 2, "0" for none.
// The format is written in the format syntax of the field layer, whose '.' marks the
// decimal position whatever the locale; the number itself is shown with the program's
// DecimalCharacter ("7,25" under a comma). Building the format from the decimal
// character instead would make a comma read as a thousands separator to anything that
// reads the format back (RoundByFormat), so the point is kept in the format text.
QString NumericDisplayFormat(int decimals);
