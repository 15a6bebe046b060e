#pragma once

#include "reports/ReportModule.h"

#include <QStringList>

// PLDReportModuleMailingLabel: the mailing labels of the customers chosen on the Mailing
// Label screen (code 8106), three across and ten down, from the screen's start position.
TReportRoutines MailingLabelReport();

// A label of the sheet: row 0 to 9, column 0 to 2.
struct TLabelPosition
{
    int row = 0;
    int column = 0;

    bool operator==(const TLabelPosition &) const = default;
};

// The label after `at`, left to right and top to bottom; past the last one the first of
// the next sheet, and `newSheet` is set.
TLabelPosition NextLabelPosition(TLabelPosition at, bool *newSheet);

// The customer's name and address as a mailing label prints them: the name, address line
// 1, line 2 unless blank, and the city followed by state and zip, or by the country when
// there is no state.
QStringList MailingLabelLines(const QString &first, const QString &last, const QString &address1,
    const QString &address2, const QString &city, const QString &state, const QString &zip, const QString &country);
// The same for the data module's current customer (wwQuery_CUSTOMER).
QStringList CustomerLabelLines();
