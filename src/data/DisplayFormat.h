#pragma once

#include <QString>

// Writes a number by a display format such as "0.00", "#,##0.00" or "0": the '0's after
// the decimal point are the decimals always shown, '#'s further decimals shown when not
// zero, a ',' before the point groups thousands. The point of the format is the point
// of the format syntax; a format built with the program's decimal character (a comma)
// and no point is read with that comma as its point. The number is rounded half away
// from zero and written with the program's decimal character.
QString FormatFloat(const QString &format, double value);
