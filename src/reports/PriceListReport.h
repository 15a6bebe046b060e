#pragma once

#include "reports/ReportModule.h"

// The Price List (code 8108): the rate of each species and pose selected on its screen,
// with its unit where the pose is priced per unit.
TReportRoutines PriceListReport();

// The rate cell: the rate ("0.00"), then " / " and the unit of the pose's per-rate measure
// when it is priced per unit, or " / Unit" when it has no such measure.
QString PriceListRateText(double rate, bool perUnit, const QString &rateUnit, bool hasRateMeasure);
