#pragma once

#include <QString>

// The vendor list the supplies screens choose from: every vendor in the order people
// read their names (the sort keys selected too, so a vendor far down is found by
// position).
QString VendorListSql();
