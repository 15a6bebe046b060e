#pragma once

#include <QStringList>

// The units a measure is taken in, in the order the lists offer them.
inline const QStringList &MeasureUnits()
{
    static const QStringList units
        = {QStringLiteral("yrd"), QStringLiteral("foot"), QStringLiteral("inch"), QStringLiteral("meter"),
            QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("hr"), QStringLiteral("min")};
    return units;
}
