#pragma once

#include <QString>

class ReportEngine;

// The block a customer or a vendor takes in its list, three lines of the list's four
// columns (key, name, address, phone): the key, name, first address line and first
// contact; then the second address line (when there is one) with the second contact, and
// the city line; without a second address line the city line comes second and the third
// line is a row of empty cells.
struct TAddressEntry
{
    QString key;
    QString name;
    QString address1;
    QString address2;
    QString cityLine;
    QString contact1;
    QString contact2;
};

void PrintAddressBlock(ReportEngine &report, const TAddressEntry &entry);

// City, state and zip joined by two spaces; empty when all three are.
QString CityLine(const QString &city, const QString &state, const QString &zip);
