#pragma once

#include <QString>

// The message a number outside a field's range is refused with:
// "Value 1000 for field 'Sales Tax' is out of range (0 to 999.999)."
QString OutOfRangeText(double value, const QString &label, double minimum, double maximum);
