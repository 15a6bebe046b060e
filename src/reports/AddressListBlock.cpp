/*
 * Prints one customer's or vendor's block of the address list, and joins the city, state and zip
 * into the line that block shows.
 */
#include "reports/AddressListBlock.h"

#include "reports/PrintConventions.h"

void PrintAddressBlock(ReportEngine &report, const TAddressEntry &entry)
{
    PrintDetailLine(report, {entry.key, entry.name, entry.address1, entry.contact1});
    // An address2 of only blanks counts as absent.
    if (!entry.address2.trimmed().isEmpty()) {
        PrintDetailLine(report, {QString(), QString(), entry.address2, entry.contact2});
        PrintDetailLine(report, {QString(), QString(), entry.cityLine});
        return;
    }
    PrintDetailLine(report, {QString(), QString(), entry.cityLine, entry.contact2});
    // An empty row keeps every block at three lines.
    PrintDetailLine(report, {});
}

QString CityLine(const QString &city, const QString &state, const QString &zip)
{
    if (city.isEmpty() && state.isEmpty() && zip.isEmpty())
        return QString();
    // For example, ("Town","ST","12345") gives "Town  ST  12345"; an empty part still leaves its
    // two spaces.
    return city + QStringLiteral("  ") + state + QStringLiteral("  ") + zip;
}
