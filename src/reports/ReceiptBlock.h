#pragma once

class ReportEngine;

// The receipt block under the page title of a receipt: CustomerAddressLines on the left,
// the customer and project keys, licence, tag, location and dates on the right, then the
// customer's primary phone.
void PrintReceiptBlock(ReportEngine &report);
