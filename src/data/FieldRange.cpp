/*
 * Builds the refusal message for an out-of-range number, writing each number with up to 15
 * significant digits and no trailing zeros.
 */
#include "data/FieldRange.h"

namespace {

QString rangeNumber(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

QString OutOfRangeText(double value, const QString &label, double minimum, double maximum)
{
    return QStringLiteral("Value %1 for field '%2' is out of range (%3 to %4).")
        .arg(rangeNumber(value), label, rangeNumber(minimum), rangeNumber(maximum));
}
