#include "reports/CommonRoutines.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

namespace {

QString BusinessText(const QString &column)
{
    return DataModule_PLD->wwQuery_CONTROL_BUSINESS->FieldByName(column).AsString();
}

// Blank: nothing left within the column's width once blanks, tabs and NULs are trimmed.
bool BusinessBlank(const QString &column)
{
    return TrimToWidth(BusinessText(column), ColumnWidth(QStringLiteral("CONTROL_BUSINESS"), column)).isEmpty();
}

} // namespace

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
