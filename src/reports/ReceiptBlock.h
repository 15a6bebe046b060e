#pragma once

#include <QStringList>

class ReportEngine;

// CustomerAddressLines at left, rightColumn beside its first lines at right (aligned to
// right), then the customer's primary phone and two empty lines.
void PrintCustomerAddressBlock(ReportEngine &report, double left, double right, const QStringList &rightColumn);

// The receipt block under the page title of a receipt: CustomerAddressLines on the left,
// the customer and project keys, licence, tag, location and dates on the right, then the
// customer's primary phone.
void PrintReceiptBlock(ReportEngine &report);
